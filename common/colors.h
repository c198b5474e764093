// The colour model that colorconv and colorenv share: the eleven LSCOLORS
// positions with their LS_COLORS keys, the designator letters and their case
// rules, the decoding of one attribute list into a position's pair, and the
// few helpers both command lines need (reading lines, growing a text,
// naming the program, finishing the output). Nothing here prints on its own
// account or exits; failures come back as error numbers. None of it needs
// the C++ runtime: allocation is malloc's, and failure is a value.
#ifndef COLORS_COLORS_H
#define COLORS_COLORS_H

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace colors {

// --- Constant text -----------------------------------------------------------

// A short constant text held in place, not pointed to: a table of these
// needs no relocation when a position-independent program starts, where a
// table of string_views needs one a pointer.
template <std::size_t capacity>
struct short_text {
  char bytes[capacity] = {};
  std::size_t length = 0;

  constexpr short_text() = default;
  // Implicit, so that a table of these is written with string literals.
  template <std::size_t size>
  // cppcheck-suppress noExplicitConstructor
  constexpr short_text(const char (&text)[size]) : length(size - 1) {  // NOLINT
    static_assert(size <= capacity, "the text fits");
    for (std::size_t i = 0; i + 1 < size; ++i)
      bytes[i] = text[i];
  }
  constexpr operator std::string_view() const { return {bytes, length}; }  // NOLINT
  constexpr std::string_view view() const { return {bytes, length}; }
  constexpr const char *data() const { return bytes; }
  constexpr std::size_t size() const { return length; }
  constexpr bool empty() const { return length == 0; }
  constexpr char operator[](std::size_t i) const { return bytes[i]; }
};

template <std::size_t capacity>
constexpr bool operator==(const short_text<capacity> &a, std::string_view b) {
  return a.view() == b;
}
template <std::size_t capacity>
constexpr bool operator==(std::string_view a, const short_text<capacity> &b) {
  return a == b.view();
}
template <std::size_t capacity>
constexpr bool operator!=(const short_text<capacity> &a, std::string_view b) {
  return a.view() != b;
}
template <std::size_t a_capacity, std::size_t b_capacity>
constexpr bool operator==(const short_text<a_capacity> &a, const short_text<b_capacity> &b) {
  return a.view() == b.view();
}

// --- The colour model -------------------------------------------------------

inline constexpr std::size_t slot_count = 11;

// The LSCOLORS positions in order; the index is the position.
inline constexpr short_text<3> lscolors_slots[slot_count] = {
    "di", "ln", "so", "pi", "ex", "bd", "cd", "su", "sg", "tw", "ow"};

inline constexpr std::string_view default_lscolors = "xxxxxxxxxxxxxxxxxxxxxx";
static_assert(default_lscolors.size() == 2 * slot_count);

// The letters BSD ls takes where LSCOLORS is unset, and for the positions
// that a short value does not reach.
inline constexpr std::string_view bsd_default_lscolors = "exfxcxdxbxegedabagacad";

struct color_pair {
  char fg;
  char bg;
};

// An LSCOLORS text: always its 22 letters, a pair for each position.
struct lscolors_text {
  char letters[2 * slot_count];

  constexpr lscolors_text() : letters() {
    for (std::size_t i = 0; i < 2 * slot_count; ++i)
      letters[i] = default_lscolors[i];
  }
  void set(std::size_t position, color_pair pair) {
    letters[2 * position] = pair.fg;
    letters[2 * position + 1] = pair.bg;
  }
  std::string_view view() const { return {letters, sizeof letters}; }
};

// What becomes of the colours LSCOLORS has no letter for: the 256-colour
// and 24-bit forms (38;5;N, 38;2;R;G;B and their 48 backgrounds) and the
// bright colours 90-97 and 100-107.
enum class extended_colors {
  ignored,  // they change nothing
  nearest,  // each becomes the nearest of the eight colours, bold included
};

// What an attribute list holds that its pair cannot show: the first
// extended colour (with its parameters) and the first attribute that has no
// letter, such as 05 (blink) or 07 (reverse); each empty when there is none.
struct sgr_losses {
  std::string_view color;
  std::string_view attribute;
};

// Decodes one attribute list such as "01;34" into its pair ("Ex"), as a
// terminal reads the list: 0 ends every attribute and colour before it, 22
// ends bold, 24 underline, 39 and 49 give back the default colours. The
// parameters of an extended colour are never read as attributes. losses,
// when given, is told what the pair leaves out.
color_pair sgr_to_pair(std::string_view value,
                       extended_colors extended = extended_colors::ignored,
                       sgr_losses *losses = nullptr);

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

// The part of text before its first c, or all of it; string_view's own
// substr would bring in the C++ runtime for its range check.
inline std::string_view before(std::string_view text, char c) {
  const std::size_t at = text.find(c);
  return at == std::string_view::npos ? text : std::string_view(text.data(), at);
}

// --- Growable text ------------------------------------------------------------

// An append-only text that grows with realloc, so that a large result is
// never held twice while it grows. An allocation failure is recorded rather
// than thrown: after one, failed() is true and reserve gives nothing.
class text_buffer {
 public:
  text_buffer() = default;
  text_buffer(const text_buffer &) = delete;
  text_buffer &operator=(const text_buffer &) = delete;
  text_buffer(text_buffer &&other) noexcept;
  text_buffer &operator=(text_buffer &&other) noexcept;
  ~text_buffer();

  // Room for at least more bytes past the end, to be filled and then
  // counted with commit; null after a failed allocation.
  char *reserve(std::size_t more) {
    return more <= capacity_ - size_ || grow(more) ? data_ + size_ : nullptr;
  }
  void commit(std::size_t count) { size_ += count; }

  std::string_view view() const { return {data_, size_}; }
  bool failed() const { return failed_; }

 private:
  bool grow(std::size_t more);

  char *data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool failed_ = false;
};

// --- Input ------------------------------------------------------------------------

// For a line that has outgrown the reader's first buffer: how many
// of its first bytes the caller will use. The reader drops the rest of the
// line as it reads it, so that memory follows what is used, not the line's
// length; the whole size keeps the line, and the buffer grows. seen is how
// much of the same line an earlier call kept whole (0 for a new line), so
// that a scan can go on from there with what it kept in state.
struct line_trimmer {
  std::size_t (*used)(void *state, std::string_view partial_line, std::size_t seen);
  void *state;
};

// Reads lines of any length from a file descriptor, waiting for input on a
// descriptor left non-blocking.
class line_reader {
 public:
  // Every block that next_lines hands out is followed by this many readable
  // bytes, so that a scanner may read a word or a line end several bytes at
  // a time without checking for the end of the block.
  static constexpr std::size_t padding = 16;

  explicit line_reader(int fd, line_trimmer trim = {nullptr, nullptr})
      : fd_(fd), trim_(trim) {}
  line_reader(const line_reader &) = delete;
  line_reader &operator=(const line_reader &) = delete;
  ~line_reader();

  // The next line, without its line feed; false at the end of the input or
  // on a failure, which error() then names (0 for the end).
  bool next(std::string_view &line);
  // As many whole lines as were read, the last one ended by a line feed
  // even where the input does not end in one, followed by padding readable
  // bytes.
  bool next_lines(std::string_view &lines);
  int error() const { return error_; }
  // Moves a seekable input back to just after the lines taken so far, so
  // that what was read ahead stays for the next reader.
  void give_back_unread();

 private:
  bool fill();
  bool grow();
  bool read_some(bool dropping);

  int fd_;
  line_trimmer trim_;
  std::size_t trim_seen_ = 0;  // what the trimmer kept of the partial line
  std::size_t no_line_end_ = 0;  // bytes after start_ known to hold no line end
  char *buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t start_ = 0;  // first byte not yet handed out
  std::size_t end_ = 0;    // one past the last byte read
  int error_ = 0;
  bool at_end_ = false;
};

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

// A word from the input as a message shows it: printable ASCII as it is,
// every other byte as \xHH, and a long word cut to its first
// shown_word_bytes bytes and "...", so that a message is one line that
// sends the terminal nothing but text.
inline constexpr std::size_t shown_word_bytes = 48;
struct shown_word {
  char text[4 * shown_word_bytes + 3];
  int size = 0;
};
shown_word show_word(std::string_view word);

// The value of name in an environment as main receives it, or null.
const char *environment_value(char *const *environment, std::string_view name);

// Writes the whole text; false when the stream took less.
bool write_text(std::FILE *out, std::string_view text);

// Flushes the stream and tells whether everything written reached it.
// Returns 0 or the error number.
int finish_output(std::FILE *out);

}  // namespace colors

#endif
