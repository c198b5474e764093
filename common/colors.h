// The colour model shared by colorconv and colorenv: the two text forms of
// the colour variables of ls (the 22-letter LSCOLORS and the key=attributes:
// list of LS_COLORS), the conversions between them, the colour database
// reader, shell quoting, and the small input and output helpers both programs
// need. Nothing here prints on its own account or exits; failures come back
// as error numbers.
#ifndef COLORS_COLORS_H
#define COLORS_COLORS_H

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace colors {

// --- The colour model -------------------------------------------------------

inline constexpr std::size_t slot_count = 11;

// The LSCOLORS positions in order; the index is the position.
inline constexpr std::string_view lscolors_slots[slot_count] = {
    "di", "ln", "so", "pi", "ex", "bd", "cd", "su", "sg", "tw", "ow"};

inline constexpr std::string_view default_lscolors = "xxxxxxxxxxxxxxxxxxxxxx";

struct color_pair {
  char fg;
  char bg;
};

inline bool operator==(color_pair a, color_pair b) {
  return a.fg == b.fg && a.bg == b.bg;
}

// Stores the pair at a position of a 22-letter LSCOLORS text.
inline void set_pair(std::string &lscolors, std::size_t position,
                     color_pair pair) {
  lscolors[2 * position] = pair.fg;
  lscolors[2 * position + 1] = pair.bg;
}

// Decodes one attribute list such as "01;34" into its pair ("Ex").
color_pair sgr_to_pair(std::string_view value);

// Classification of the "C" locale, the same on every platform and for every
// byte value, whatever the signedness of char.
constexpr bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr char ascii_tolower(char c) {
  return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ascii_toupper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr bool is_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// --- Conversions -------------------------------------------------------------

std::string ls_colors_to_lscolors(std::string_view ls_colors);
std::string lscolors_to_ls_colors(std::string_view lscolors);

// --- Growable text -------------------------------------------------------------

// An append-only text that grows with realloc, so that a large result is
// never held twice while it grows, and that records an allocation failure
// instead of throwing: after one, failed() is true and appends are dropped.
class text_buffer {
 public:
  text_buffer() = default;
  text_buffer(const text_buffer &) = delete;
  text_buffer &operator=(const text_buffer &) = delete;
  text_buffer(text_buffer &&other) noexcept;
  text_buffer &operator=(text_buffer &&other) noexcept;
  ~text_buffer();

  void append(std::string_view s) {
    if (s.empty() || !make_room(s.size()))
      return;
    copy_in(s);
  }
  // Appends name, "=", value and ":" in one step, with a "*" in front when
  // star is set. Both words lie in a block of the line reader, which can
  // be read line_padding bytes past its end.
  void append_entry(bool star, std::string_view name, std::string_view value) {
    const std::size_t length = (star ? 1 : 0) + name.size() + value.size() + 2;
    if (!make_room(length + 2 * word_copy))
      return;
    char *p = data_ + size_;
    *p = '*';
    p = copy_word(p + (star ? 1 : 0), name);
    *p++ = '=';
    p = copy_word(p, value);
    *p = ':';
    size_ += length;
  }
  // The same for a two-letter code.
  void append_code_entry(std::string_view code, std::string_view value) {
    const std::size_t length = 2 + value.size() + 2;
    if (!make_room(length + word_copy))
      return;
    char *p = data_ + size_;
    std::memcpy(p, code.data(), 2);
    p += 2;
    *p++ = '=';
    p = copy_word(p, value);
    *p = ':';
    size_ += length;
  }

  std::string_view view() const { return {data_, size_}; }
  bool failed() const { return failed_; }

 private:
  bool make_room(std::size_t more) {
    return more <= capacity_ - size_ || grow(more);
  }
  void copy_in(std::string_view s);
  static constexpr std::size_t word_copy = 16;
  // Copies a word as one block of word_copy bytes when it fits in one,
  // writing past its end what the next appends overwrite.
  static char *copy_word(char *to, std::string_view word) {
    if (word.size() <= word_copy)
      std::memcpy(to, word.data(), word_copy);
    else
      std::memcpy(to, word.data(), word.size());
    return to + word.size();
  }
  bool grow(std::size_t more);

  char *data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool failed_ = false;
};

// --- The colour database -------------------------------------------------------

struct db_keyword {
  std::string_view keyword;
  std::string_view code;
  int position;  // index into lscolors_slots, or no_position
};

inline constexpr int no_position = -1;
inline constexpr std::size_t db_keyword_count = 37;
extern const db_keyword db_keywords[db_keyword_count];

struct color_db {
  text_buffer ls_colors;
  std::string lscolors{default_lscolors};
};

// How many readable bytes the database reader needs past the last line end.
inline constexpr std::size_t line_padding = 16;

// Reads a whole database from a file descriptor into db. Returns 0 at the
// end of the input, or the error number of a failed read or allocation.
int read_color_db(int fd, color_db &db);

// Reads a database held in memory, lines separated by line feeds.
color_db parse_color_db(std::string_view text);

// --- Shell output ----------------------------------------------------------------

struct shell_syntax {
  std::string_view ls_colors_prefix;
  std::string_view ls_colors_suffix;
  std::string_view lscolors_prefix;
  std::string_view lscolors_suffix;
  bool escape_history;  // the C shell expands ! even inside single quotes
};

extern const shell_syntax bourne_syntax;
extern const shell_syntax c_shell_syntax;

// The text as it goes between single quotes for the given shell.
std::string shell_quote(std::string_view text, const shell_syntax &shell);

// Writes both commands. Returns 0, or the error number of a failed write.
int write_shell_commands(std::FILE *out, const shell_syntax &shell,
                         std::string_view ls_colors, std::string_view lscolors);

// --- Command-line support ------------------------------------------------------

// The last component of a path, as basename(3) gives it, but without
// modifying or copying anything; fallback when path is null or empty.
std::string_view base_name(const char *path, std::string_view fallback);

// Prints "prog: " and the formatted message on the stream, as warnx(3)
// does, with a name that is the same on every platform.
void print_warning(std::FILE *err, std::string_view prog, const char *format,
                   ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Flushes the stream and tells whether everything written reached it.
// Returns 0 or the error number.
int finish_output(std::FILE *out);

// Reads lines of any length from a file descriptor.
class line_reader {
 public:
  explicit line_reader(int fd) : fd_(fd) {}
  line_reader(const line_reader &) = delete;
  line_reader &operator=(const line_reader &) = delete;
  ~line_reader();

  // The next line, without its line feed; false at the end of the input or
  // on a failure, which error() then names (0 for the end).
  bool next(std::string_view &line);
  // As many whole lines as were read, the last one ended by a line feed
  // even where the input does not end in one, followed by line_padding
  // readable bytes.
  bool next_lines(std::string_view &lines);
  int error() const { return error_; }
  // Moves a seekable input back to just after the lines taken so far, so
  // that what was read ahead stays for the next reader.
  void give_back_unread();

 private:
  bool fill();

  int fd_;
  char *buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t start_ = 0;  // first byte not yet handed out
  std::size_t end_ = 0;    // one past the last byte read
  int error_ = 0;
  bool at_end_ = false;
};

}  // namespace colors

#endif
