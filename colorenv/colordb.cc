// The colour database reader: the lines of a database, a block of whole
// lines at a time, into the LS_COLORS and LSCOLORS texts.
#include "colordb.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace colors {

namespace {

// The per-line steps, inlined into the reader's loop however many copies of
// it there are.
#if defined(__GNUC__)
#define COLORS_INLINE inline __attribute__((always_inline))
#else
#define COLORS_INLINE inline
#endif

// The rows of db_keywords by the first letter of their keyword.
struct keyword_index {
  unsigned char count[26];
  unsigned char rows[26][8];
};

constexpr keyword_index index_keywords() {
  keyword_index index{};
  for (std::size_t row = 0; row < db_keyword_count; ++row) {
    const std::size_t letter = static_cast<std::size_t>(db_keywords[row].keyword[0] - 'A');
    index.rows[letter][index.count[letter]++] = static_cast<unsigned char>(row);
  }
  return index;
}

constexpr keyword_index keywords_by_letter = index_keywords();

constexpr bool codes_have_two_letters(std::size_t row = 0) {
  return row == db_keyword_count ||
         (db_keywords[row].code.size() == 2 && codes_have_two_letters(row + 1));
}
static_assert(codes_have_two_letters(), "append_code_entry copies two bytes");

// Keywords are all different, so the exact match is the first in table order.
COLORS_INLINE const db_keyword *find_keyword(std::string_view name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'Z')
    return nullptr;
  const std::size_t letter = static_cast<std::size_t>(name[0] - 'A');
  for (std::size_t i = 0; i < keywords_by_letter.count[letter]; ++i) {
    const db_keyword &row = db_keywords[keywords_by_letter.rows[letter][i]];
    if (row.keyword == name)
      return &row;
  }
  return nullptr;
}

enum : unsigned char { word_byte, white_byte, line_end_byte, nul_byte };

constexpr auto byte_classes = [] {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c)
    classes[static_cast<std::size_t>(c)] =
        c == 0 ? nul_byte
        : c == '\n' ? line_end_byte
        : is_space(static_cast<char>(c)) ? white_byte
                                         : word_byte;
  return classes;
}();

inline unsigned char byte_class(char c) {
  return byte_classes[static_cast<unsigned char>(c)];
}

// The characters that would split an LS_COLORS entry: ':' ends it anywhere,
// and '=' ends its name.
constexpr unsigned holds_colon = 1;
constexpr unsigned holds_equals = 2;

inline unsigned special_of(char c) {
  return c == ':' ? holds_colon : c == '=' ? holds_equals : 0;
}

const char *skip_white(const char *p) {
  while (byte_class(*p) == white_byte)
    ++p;
  return p;
}

// Eight bytes at a time where the byte order and the builtins allow it;
// COLORS_PORTABLE_SCANNERS forces the byte-at-a-time path everywhere.
#if !defined(COLORS_PORTABLE_SCANNERS) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && defined(__GNUC__)
#define COLORS_WORD_SCANNERS 1
#else
#define COLORS_WORD_SCANNERS 0
#endif

// The scanners below and the entry writers read past the end of a word, up
// to the padding that the line reader promises after the last line end.

#if COLORS_WORD_SCANNERS
// Flags the bytes of x that are zero; exact for the lowest one.
inline std::uint64_t zero_bytes(std::uint64_t x) {
  return (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
}

// Flags the bytes of x that are 0x20 or below, where a word may end; exact
// for the lowest one.
inline std::uint64_t space_or_below(std::uint64_t x) {
  return (x - 0x2121212121212121ULL) & ~x & 0x8080808080808080ULL;
}
#endif

// The first white space, line end or NUL at or after p; when checking, the
// ':' and '=' before it are noted in specials. Reads eight bytes at a time,
// and so up to seven bytes past the line end, inside the padding.
template <bool checking>
const char *word_end(const char *p, unsigned &specials) {
#if COLORS_WORD_SCANNERS
  for (;;) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    // The lowest flagged byte is the first one of 0x20 or below, or the
    // first ':' or '=' when checking.
    std::uint64_t flagged = space_or_below(bytes);
    if (checking)
      flagged |= zero_bytes(bytes ^ 0x3a3a3a3a3a3a3a3aULL) |
                 zero_bytes(bytes ^ 0x3d3d3d3d3d3d3d3dULL);
    if (flagged == 0) {
      p += 8;
      continue;
    }
    p += __builtin_ctzll(flagged) >> 3;
    if (byte_class(*p) != word_byte)
      return p;
    if (checking)
      specials |= special_of(*p);
    ++p;  // a ':', '=' or control character inside the word
  }
#else
  for (; byte_class(*p) == word_byte; ++p)
    if (checking)
      specials |= special_of(*p);
  return p;
#endif
}

// The start of the line after the one that p is in. Reads eight bytes at a
// time, like word_end.
const char *next_line(const char *p) {
#if COLORS_WORD_SCANNERS
  for (;;) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    bytes ^= 0x0a0a0a0a0a0a0a0aULL;  // line feeds become zero bytes
    const std::uint64_t zero = (bytes - 0x0101010101010101ULL) & ~bytes &
                               0x8080808080808080ULL;
    if (zero != 0)
      return p + (__builtin_ctzll(zero) >> 3) + 1;
    p += 8;
  }
#else
  while (*p != '\n')
    ++p;
  return p + 1;
#endif
}

// Copies a word as one block of word_copy bytes when it fits in one,
// reading past its end inside the padding, and writing past it what the
// rest of the entry overwrites.
constexpr std::size_t word_copy = 16;
static_assert(word_copy <= line_reader::padding,
              "a word's block copy stays inside the reader's padding");

char *copy_word(char *to, std::string_view word) {
  if (word.size() <= word_copy)
    std::memcpy(to, word.data(), word_copy);
  else
    std::memcpy(to, word.data(), word.size());
  return to + word.size();
}

// Appends name, "=", value and ":", with a "*" in front when star is set.
COLORS_INLINE void append_entry(text_buffer &out, bool star, std::string_view name,
                  std::string_view value) {
  const std::size_t length = (star ? 1 : 0) + name.size() + value.size() + 2;
  char *p = out.reserve(length + 2 * word_copy);
  if (p == nullptr)
    return;
  *p = '*';
  p = copy_word(p + (star ? 1 : 0), name);
  *p++ = '=';
  p = copy_word(p, value);
  *p = ':';
  out.commit(length);
}

// The same for a two-letter code.
COLORS_INLINE void append_code_entry(text_buffer &out, std::string_view code, std::string_view value) {
  const std::size_t length = 2 + value.size() + 2;
  char *p = out.reserve(length + word_copy);
  if (p == nullptr)
    return;
  std::memcpy(p, code.data(), 2);
  p += 2;
  *p++ = '=';
  p = copy_word(p, value);
  *p = ':';
  out.commit(length);
}

// What the reader carries from one block of lines to the next. Only the
// last value given for an LSCOLORS position counts, so each is decoded
// once, at the end, from where it lies in the LS_COLORS text.
struct reader_state {
  bool given[slot_count] = {};
  std::size_t offset[slot_count] = {};
  std::size_t size[slot_count] = {};
  unsigned long long line = 0;  // the number of the line being read
  const db_listener *listener = nullptr;

  void leave_out(unsigned long long number) const {
    if (listener != nullptr)
      listener->line_left_out(listener->context, number);
  }
};

// Adds whole lines, each ended by a line feed, with line_reader::padding
// readable bytes after the last one. Only lines that hold a ':' or '='
// anywhere need checking for them.
template <bool checking>
void add_db_lines(color_db &db, reader_state &last, std::string_view lines) {
  const char *p = lines.data();
  const char *const end = p + lines.size();
  unsigned long long line = last.line;
  while (p != end) {
    ++line;
    const char kind = *p;
    if (kind == '\n') {
      ++p;
      continue;
    }
    if (kind == '#' || kind == '\0') {
      p = next_line(p);
      continue;
    }
    const char *const name_begin = byte_class(kind) == word_byte ? p : skip_white(p);
    unsigned name_specials = 0;
    unsigned value_specials = 0;
    const char *q = word_end<checking>(name_begin, name_specials);
    const std::string_view name(name_begin, static_cast<std::size_t>(q - name_begin));
    // A NUL ends the line's content, so that none ever reaches the output.
    const char *const value_begin = byte_class(*q) == white_byte ? skip_white(q + 1) : q;
    q = byte_class(*value_begin) == word_byte ? word_end<checking>(value_begin, value_specials)
                                              : value_begin;
    const std::string_view value(value_begin, static_cast<std::size_t>(q - value_begin));
    p = *q == '\n' ? q + 1 : next_line(q);

    if (kind == '*' || kind == '.') {
      if (name_specials != 0 || (value_specials & holds_colon) != 0)
        last.leave_out(line);
      else  // an extension is the pattern of names that end in it
        append_entry(db.ls_colors, kind == '.', name, value);
    } else if (const db_keyword *row = find_keyword(name)) {
      if ((value_specials & holds_colon) != 0) {
        last.leave_out(line);
        continue;
      }
      if (row->position != no_position) {
        const auto position = static_cast<std::size_t>(row->position);
        last.given[position] = true;
        last.offset[position] = db.ls_colors.view().size() + 3;  // after "xx="
        last.size[position] = value.size();
      }
      append_code_entry(db.ls_colors, row->code, value);
    }
  }
  last.line = line;
}

void add_db_block(color_db &db, reader_state &last, std::string_view lines) {
  const bool plain = std::memchr(lines.data(), ':', lines.size()) == nullptr &&
                     std::memchr(lines.data(), '=', lines.size()) == nullptr;
  if (plain)
    add_db_lines<false>(db, last, lines);
  else
    add_db_lines<true>(db, last, lines);
}

void decode_last_values(color_db &db, const reader_state &last, extended_colors extended) {
  if (db.ls_colors.failed())
    return;
  const std::string_view text = db.ls_colors.view();
  for (std::size_t position = 0; position < slot_count; ++position)
    if (last.given[position])
      db.lscolors.set(position,
                      sgr_to_pair(std::string_view(text.data() + last.offset[position],
                                                   last.size[position]),
                                  extended));
}

constexpr std::size_t longest_keyword = [] {
  std::size_t longest = 0;
  for (const db_keyword &row : db_keywords)
    longest = row.keyword.size() > longest ? row.keyword.size() : longest;
  return longest;
}();

// Where a long line's scan has got to, so that each byte is looked at once
// however often the line fills the buffer.
struct long_line_scan {
  enum { leading_white, name, white, value } phase = leading_white;
  std::size_t at = 0;
  std::size_t name_begin = 0;
};

std::size_t skip_white_in(std::string_view line, std::size_t at) {
  while (at < line.size() && byte_class(line[at]) == white_byte)
    ++at;
  return at;
}

// The end of the word at line[at], or the line's size; no padding needed.
std::size_t skip_word_in(std::string_view line, std::size_t at) {
#if COLORS_WORD_SCANNERS
  while (line.size() - at >= 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, line.data() + at, sizeof bytes);
    const std::uint64_t low = space_or_below(bytes);
    if (low == 0) {
      at += 8;
      continue;
    }
    at += static_cast<std::size_t>(__builtin_ctzll(low) >> 3);
    if (byte_class(line[at]) != word_byte)
      return at;
    ++at;
  }
#endif
  while (at < line.size() && byte_class(line[at]) == word_byte)
    ++at;
  return at;
}

// How much of a line past the reader's first buffer can reach the output:
// nothing of a comment, of a line that starts with a NUL or of one whose
// keyword is unknown, and nothing after the second word or a NUL.
std::size_t used_part(void *state, std::string_view line, std::size_t seen) {
  long_line_scan &scan = *static_cast<long_line_scan *>(state);
  if (seen == 0)
    scan = long_line_scan{};
  const char kind = line[0];
  if (kind == '#' || kind == '\0')
    return 0;
  const bool keyword_line = kind != '*' && kind != '.';
  std::size_t at = scan.at;
  switch (scan.phase) {
  case long_line_scan::leading_white:
    at = skip_white_in(line, at);
    if (at == line.size())
      break;
    scan.name_begin = at;
    scan.phase = long_line_scan::name;
    [[fallthrough]];
  case long_line_scan::name:
    at = skip_word_in(line, at);
    if (at == line.size()) {
      if (keyword_line && at - scan.name_begin > longest_keyword)
        return 0;
      break;
    }
    if (keyword_line &&
        find_keyword(std::string_view(line.data() + scan.name_begin, at - scan.name_begin)) ==
            nullptr)
      return 0;
    if (line[at] == '\0')
      return at;
    scan.phase = long_line_scan::white;
    [[fallthrough]];
  case long_line_scan::white:
    at = skip_white_in(line, at);
    if (at == line.size())
      break;
    scan.phase = long_line_scan::value;
    [[fallthrough]];
  case long_line_scan::value:
    at = skip_word_in(line, at);
    if (at < line.size())
      return at;
    break;
  }
  scan.at = at;
  return line.size();
}

}  // namespace

int read_color_db(int fd, color_db &db, extended_colors extended,
                  const db_listener *listener) {
  long_line_scan scan;
  line_reader reader(fd, {used_part, &scan});
  reader_state last;
  last.listener = listener;
  std::string_view lines;
  while (reader.next_lines(lines))
    add_db_block(db, last, lines);
  if (reader.error() != 0)
    return reader.error();
  if (db.ls_colors.failed())
    return ENOMEM;
  decode_last_values(db, last, extended);
  return 0;
}

int parse_color_db(std::string_view text, color_db &db, extended_colors extended,
                   const db_listener *listener) {
  // The lines as the line reader hands them out: ended, and padded.
  const bool ended = text.empty() || text.back() == '\n';
  const std::size_t size = text.size() + (ended ? 0 : 1);
  char *const lines = static_cast<char *>(std::malloc(size + line_reader::padding));
  if (lines == nullptr)
    return ENOMEM;
  if (!text.empty()) {
    std::memcpy(lines, text.data(), text.size());
    lines[size - 1] = '\n';
  }
  std::memset(lines + size, 0, line_reader::padding);
  reader_state last;
  last.listener = listener;
  add_db_block(db, last, std::string_view(lines, size));
  std::free(lines);
  if (db.ls_colors.failed())
    return ENOMEM;
  decode_last_values(db, last, extended);
  return 0;
}

}  // namespace colors
