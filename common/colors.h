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
inline bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
inline char ascii_tolower(char c) {
  return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char ascii_toupper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline bool is_space(char c) {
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
  // Appends key, "=", value and ":" in one step.
  void append_entry(std::string_view star, std::string_view key,
                    std::string_view value);

  std::string_view view() const { return {data_, size_}; }
  bool failed() const { return failed_; }

 private:
  bool make_room(std::size_t more) {
    return more <= capacity_ - size_ || grow(more);
  }
  void copy_in(std::string_view s);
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

// Adds one database line, given without its line end.
void add_db_line(color_db &db, std::string_view line);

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
