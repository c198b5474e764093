// The scanners of colorenv's database reader: the classes of bytes, and
// the ends of a word, a value and a line found eight bytes at a time where
// the machine allows it. They read past the end of what they scan, up to
// the padding that the line reader promises after the last line end.
#ifndef COLORS_SCANNERS_H
#define COLORS_SCANNERS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/text.h"

namespace colors {

// The per-line steps, inlined into the reader's loop however many copies of
// it there are.
#if defined(__GNUC__)
#define COLORS_INLINE inline __attribute__((always_inline))
#else
#define COLORS_INLINE inline
#endif

enum : unsigned char { word_byte, white_byte, line_end_byte, nul_byte };

// What a line's first byte makes of it, in one look-up: the two last are
// lines without an entry, a comment or one whose content a NUL ends.
enum : unsigned char { keyword_start, pattern_start, indented, blank_line, skipped_line };

inline constexpr auto line_starts = [] {
  std::array<unsigned char, 256> starts{};
  for (int c = 0; c < 256; ++c)
    starts[static_cast<std::size_t>(c)] =
        c == '*' || c == '.'              ? pattern_start
        : c == '\n'                       ? blank_line
        : c == '#' || c == 0              ? skipped_line
        : is_space(static_cast<char>(c)) ? indented
                                         : keyword_start;
  return starts;
}();

inline unsigned char line_start_of(char c) {
  return line_starts[static_cast<unsigned char>(c)];
}

inline constexpr auto byte_classes = [] {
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
// and '=' ends its name; and those that begin an escape in GNU ls.
inline constexpr unsigned holds_colon = 1;
inline constexpr unsigned holds_equals = 2;
inline constexpr unsigned holds_escape = 4;
// A byte that is not a digit or ';' (or ':', which is refused on its own).
inline constexpr unsigned holds_non_attribute = 8;
// A digit 8, as in the 38 and 48 that begin an extended colour.
inline constexpr unsigned holds_eight = 16;

inline unsigned special_of(char c) {
  return c == ':' ? holds_colon : c == '=' ? holds_equals : c == '\\' || c == '^' ? holds_escape : 0;
}

inline const char *skip_white(const char *p) {
  while (byte_class(*p) == white_byte)
    ++p;
  return p;
}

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

// Flags the bytes of x outside 0x30-0x3b, that is not digits, ';' or ':';
// exact for the lowest one. Where it is used, a ':' has already been
// refused.
inline std::uint64_t not_attribute_bytes(std::uint64_t x) {
  const std::uint64_t t = x ^ 0x3030303030303030ULL;  // digits become 0-9, ';' 11
  return (t | (t + 0x7474747474747474ULL)) & 0x8080808080808080ULL;
}
#endif

// The first white space, line end or NUL at or after p; when checking, the
// ':', '=', '\\' and '^' before it are noted in specials. Reads eight bytes
// at a time, and so up to seven bytes past the line end, inside the
// padding.
template <bool checking>
inline const char *word_end(const char *p, unsigned &specials) {
#if COLORS_WORD_SCANNERS
  for (;;) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    // The lowest flagged byte is the first one of 0x20 or below, or the
    // first special one when checking.
    std::uint64_t flagged = space_or_below(bytes);
    if (checking)
      flagged |= zero_bytes(bytes ^ 0x3a3a3a3a3a3a3a3aULL) |
                 zero_bytes(bytes ^ 0x3d3d3d3d3d3d3d3dULL) |
                 zero_bytes(bytes ^ 0x5c5c5c5c5c5c5c5cULL) |
                 zero_bytes(bytes ^ 0x5e5e5e5e5e5e5e5eULL);
    if (flagged == 0) {
      p += 8;
      continue;
    }
    p += __builtin_ctzll(flagged) >> 3;
    if (byte_class(*p) != word_byte)
      return p;
    if (checking)
      specials |= special_of(*p);
    ++p;  // a special or control character inside the word
  }
#else
  for (; byte_class(*p) == word_byte; ++p)
    if (checking)
      specials |= special_of(*p);
  return p;
#endif
}

// The same for a value, noting too whether it holds a byte that is not an
// attribute list's. An attribute list is scanned as fast as any word: its
// end is the first byte that is not a digit or ';' (or, when checking, the
// first ':').
template <bool checking, bool eights>
inline const char *value_end(const char *p, unsigned &specials) {
#if COLORS_WORD_SCANNERS
  for (;;) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    std::uint64_t flagged = not_attribute_bytes(bytes);
    if (eights)
      flagged |= zero_bytes(bytes ^ 0x3838383838383838ULL);
    if (checking)
      flagged |= zero_bytes(bytes ^ 0x3a3a3a3a3a3a3a3aULL);
    if (flagged == 0) {
      p += 8;
      continue;
    }
    p += __builtin_ctzll(flagged) >> 3;
    if (byte_class(*p) != word_byte)
      return p;
    if (eights && *p == '8') {
      specials |= holds_eight;
    } else if (*p != ':') {
      specials |= holds_non_attribute;
      return word_end<checking>(p, specials);
    } else {
      specials |= holds_colon;
    }
    ++p;
  }
#else
  for (; byte_class(*p) == word_byte; ++p) {
    if (checking)
      specials |= special_of(*p);
    if (*p < '0' || *p > ';')
      specials |= holds_non_attribute;
    if (eights && *p == '8')
      specials |= holds_eight;
  }
  return p;
#endif
}

// The start of the line after the one that p is in. Reads eight bytes at a
// time, like word_end.
inline const char *next_line(const char *p) {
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

// A line that has outgrown the line reader's first buffer, scanned as it
// comes: how much of it can reach the output, for line_trimmer. It must
// agree with what add_db_lines (colordb.cc) takes of a line: nothing of a
// comment, of a line that starts with a NUL or of one whose keyword is
// unknown (but what a warning shows of the word), and nothing after the
// second word or a NUL (kept, to be told). Keeping more than that is safe;
// keeping less would change the output.
struct long_line_scan {
  enum { leading_white, name, white, value } phase = leading_white;
  std::size_t at = 0;
  std::size_t name_begin = 0;
};

// state is a long_line_scan.
std::size_t used_part_of_long_line(void *state, std::string_view line, std::size_t seen);

}  // namespace colors

#endif
