// The colour database reader: the lines of a database, a block of whole
// lines at a time, into the LS_COLORS and LSCOLORS texts.
#include "colordb.h"

#include <algorithm>
#include <array>
#include <iterator>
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
// and '=' ends its name; and those that begin an escape in GNU ls.
constexpr unsigned holds_colon = 1;
constexpr unsigned holds_equals = 2;
constexpr unsigned holds_escape = 4;
// A byte that is not a digit or ';' (or ':', which is refused on its own).
constexpr unsigned holds_non_attribute = 8;

inline unsigned special_of(char c) {
  return c == ':' ? holds_colon : c == '=' ? holds_equals : c == '\\' || c == '^' ? holds_escape : 0;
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
const char *word_end(const char *p, unsigned &specials) {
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
template <bool checking>
const char *value_end(const char *p, unsigned &specials) {
#if COLORS_WORD_SCANNERS
  for (;;) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    std::uint64_t flagged = not_attribute_bytes(bytes);
    if (checking)
      flagged |= zero_bytes(bytes ^ 0x3a3a3a3a3a3a3a3aULL);
    if (flagged == 0) {
      p += 8;
      continue;
    }
    p += __builtin_ctzll(flagged) >> 3;
    if (byte_class(*p) != word_byte)
      return p;
    if (*p != ':') {
      specials |= holds_non_attribute;
      return word_end<checking>(p, specials);
    }
    specials |= holds_colon;
    ++p;
  }
#else
  for (; byte_class(*p) == word_byte; ++p) {
    if (checking)
      specials |= special_of(*p);
    if (*p < '0' || *p > ';')
      specials |= holds_non_attribute;
  }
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

// Where in a word the first byte that is not a digit or ';' stands.
std::size_t first_non_attribute(std::string_view value) {
  std::size_t at = 0;
  while (at < value.size() && ((value[at] >= '0' && value[at] <= '9') || value[at] == ';'))
    ++at;
  return at;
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
  bool utf8_only = false;

  void report(const db_problem &problem) const {
    if (listener != nullptr)
      listener->problem(listener->context, problem);
  }
  bool tells_entries() const { return listener != nullptr && listener->entry != nullptr; }
  void added(const db_entry &entry) const { listener->entry(listener->context, entry); }
};

// Where the first byte stands that does not belong to a UTF-8 character
// (an overlong form, a surrogate or a code point past U+10FFFF included),
// or npos.
std::size_t bad_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3
                               : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (length == 0 || i + length > text.size())
      return i;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    const unsigned char low = c == 0xe0 ? 0xa0 : c == 0xf0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xed ? 0x9f : c == 0xf4 ? 0x8f : 0xbf;
    if (second < low || second > high)
      return i;
    for (std::size_t k = 2; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
        return i;
    i += length;
  }
  return std::string_view::npos;
}

// For JSON, whether a line's words are UTF-8; reports it if not.
#if defined(__GNUC__)
__attribute__((noinline, cold))
#endif
bool utf8_fits(const reader_state &last, unsigned long long line, std::string_view name,
               std::string_view value, const db_keyword *row) {
  for (const std::string_view word : {name, value}) {
    const std::size_t at = bad_utf8(word);
    if (at != std::string_view::npos) {
      db_problem problem{db_problem_kind::not_utf8, line, name, value, word, at, row};
      last.report(problem);
      return false;
    }
  }
  return true;
}

// Case aside, the number of edits (a byte added, taken away, changed, or
// two bytes swapped) that turn word into keyword, or limit + 1 if more.
std::size_t edits_between(std::string_view word, std::string_view keyword, std::size_t limit) {
  constexpr std::size_t longest = 24;
  if (word.size() > longest || keyword.size() > longest)
    return limit + 1;
  const std::size_t distance = word.size() > keyword.size() ? word.size() - keyword.size()
                                                             : keyword.size() - word.size();
  if (distance > limit)
    return limit + 1;
  std::size_t d[longest + 1][longest + 1];
  for (std::size_t i = 0; i <= word.size(); ++i)
    d[i][0] = i;
  for (std::size_t j = 0; j <= keyword.size(); ++j)
    d[0][j] = j;
  for (std::size_t i = 1; i <= word.size(); ++i)
    for (std::size_t j = 1; j <= keyword.size(); ++j) {
      const char a = ascii_toupper(word[i - 1]);
      const char b = keyword[j - 1];
      std::size_t best = d[i - 1][j - 1] + (a == b ? 0 : 1);
      best = d[i - 1][j] + 1 < best ? d[i - 1][j] + 1 : best;
      best = d[i][j - 1] + 1 < best ? d[i][j - 1] + 1 : best;
      if (i > 1 && j > 1 && a == keyword[j - 2] && ascii_toupper(word[i - 2]) == b &&
          d[i - 2][j - 2] + 1 < best)
        best = d[i - 2][j - 2] + 1;
      d[i][j] = best;
    }
  return d[word.size()][keyword.size()];
}

// The keyword a mistyped word was most likely meant to be, or null. Of
// keywords as near, one of the word's length (two letters swapped) wins.
const db_keyword *nearest_keyword(std::string_view word) {
  const std::size_t limit = word.size() <= 4 ? 1 : 2;
  const db_keyword *best = nullptr;
  std::size_t best_edits = limit + 1;
  for (const db_keyword &row : db_keywords) {
    const std::size_t edits = edits_between(word, row.keyword, limit);
    if (edits < best_edits ||
        (edits == best_edits && best != nullptr && row.keyword.size() == word.size() &&
         best->keyword.size() != word.size())) {
      best = &row;
      best_edits = edits;
    }
  }
  return best;
}

// A line whose first word is not a keyword: silent for a comment after
// white space and for the directives of terminal databases, else reported.
#if defined(__GNUC__)
__attribute__((noinline, cold))
#endif
void report_unknown_word(const reader_state &last, unsigned long long line,
                         std::string_view name, std::string_view value) {
  if (name.empty() || name[0] == '#' ||
      std::any_of(std::begin(db_directives), std::end(db_directives),
                  [name](std::string_view directive) { return name == directive; }))
    return;
  db_problem problem{db_problem_kind::unknown_word, line, name, value, name};
  if (name[0] == '*' || name[0] == '.')
    problem.kind = db_problem_kind::indented_pattern;
  else
    problem.suggestion = nearest_keyword(name);
  last.report(problem);
}

#if defined(__GNUC__)
__attribute__((noinline, cold))
#endif
void report_left_out(const reader_state &last, db_problem_kind kind, unsigned long long line,
                     std::string_view name, std::string_view value, std::string_view word,
                     std::size_t at, const db_keyword *row) {
  db_problem problem{kind, line, name, value, word, at, row};
  last.report(problem);
}

// Whether a line's value can go into LS_COLORS as it stands; reports it if
// not. specials are the value's.
COLORS_INLINE bool value_fits(const reader_state &last, unsigned long long line,
                              std::string_view name, std::string_view value, unsigned specials,
                              const db_keyword *row) {
  const value_rule rule = row != nullptr ? row->rule : value_rule::attributes;
  if (rule == value_rule::code) {
    if ((specials & holds_escape) == 0)
      return true;
    const std::size_t at = bad_escape(value);
    if (at == std::string_view::npos)
      return true;
    report_left_out(last, db_problem_kind::bad_escape, line, name, value, value, at, row);
    return false;
  }
  if ((specials & holds_non_attribute) == 0 || (rule == value_rule::link && value == "target"))
    return true;
  report_left_out(last, db_problem_kind::not_attributes, line, name, value, value,
                  first_non_attribute(value), row);
  return false;
}

// Adds whole lines, each ended by a line feed, with line_reader::padding
// readable bytes after the last one. Only lines that hold a ':' or '='
// anywhere need checking for them.
template <bool checking>
void add_db_lines(color_db &db, reader_state &last, std::string_view lines) {
  const char *p = lines.data();
  const char *const end = p + lines.size();
  unsigned long long line = last.line;
  const bool tell_entries = last.tells_entries();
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
    q = byte_class(*value_begin) == word_byte ? value_end<checking>(value_begin, value_specials)
                                              : value_begin;
    const std::string_view value(value_begin, static_cast<std::size_t>(q - value_begin));
    p = *q == '\n' ? q + 1 : next_line(q);

    if (kind == '*' || kind == '.') {
      if (name_specials & (holds_colon | holds_equals) || (value_specials & holds_colon) != 0) {
        report_left_out(last, db_problem_kind::splits_entry, line, name, value, name, 0, nullptr);
        continue;
      }
      if (!value_fits(last, line, name, value, value_specials, nullptr))
        continue;
      if ((name_specials & holds_escape) != 0) {
        const std::size_t at = bad_escape(name);
        if (at != std::string_view::npos) {
          report_left_out(last, db_problem_kind::bad_escape, line, name, value, name, at,
                          nullptr);
          continue;
        }
      }
      if (last.utf8_only && !utf8_fits(last, line, name, value, nullptr))
        continue;
      // an extension is the pattern of names that end in it
      append_entry(db.ls_colors, kind == '.', name, value);
      if (tell_entries)
        last.added({line, kind == '.', name, value, nullptr});
    } else if (const db_keyword *row = find_keyword(name)) {
      if ((value_specials & holds_colon) != 0) {
        report_left_out(last, db_problem_kind::splits_entry, line, name, value, value, 0, row);
        continue;
      }
      if (!value_fits(last, line, name, value, value_specials, row))
        continue;
      if (last.utf8_only && !utf8_fits(last, line, name, value, row))
        continue;
      if (row->position != no_position) {
        const auto position = static_cast<std::size_t>(row->position);
        last.given[position] = true;
        last.offset[position] = db.ls_colors.view().size() + 3;  // after "xx="
        last.size[position] = value.size();
      }
      append_code_entry(db.ls_colors, row->code, value);
      if (tell_entries)
        last.added({line, false, name, value, row});
    } else {
      report_unknown_word(last, line, name, value);
    }
  }
  last.line = line;
}

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

bool starts_with_byte_order_mark(std::string_view text) {
  return text.size() >= byte_order_mark.size() &&
         std::memcmp(text.data(), byte_order_mark.data(), byte_order_mark.size()) == 0;
}

void add_db_block(color_db &db, reader_state &last, std::string_view lines) {
  if (last.line == 0 && starts_with_byte_order_mark(lines))
    lines.remove_prefix(byte_order_mark.size());
  const auto holds = [lines](char c) {
    return std::memchr(lines.data(), c, lines.size()) != nullptr;
  };
  const bool plain = !holds(':') && !holds('=') && !holds('\\') && !holds('^');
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
  // A byte-order mark counts only before the first line, which this cannot
  // tell; keeping more than needed is safe.
  const std::size_t start = starts_with_byte_order_mark(line) ? byte_order_mark.size() : 0;
  if (seen == 0) {
    scan = long_line_scan{};
    scan.at = start;
  }
  const char kind = line[start];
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
    // Of a word that is no keyword, what a warning shows of it.
    if (at == line.size()) {
      if (keyword_line && at - scan.name_begin > shown_word_bytes)
        return scan.name_begin + shown_word_bytes + 1;
      break;
    }
    if (keyword_line &&
        find_keyword(std::string_view(line.data() + scan.name_begin, at - scan.name_begin)) ==
            nullptr)
      return at - scan.name_begin > shown_word_bytes ? scan.name_begin + shown_word_bytes + 1
                                                      : at;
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
                  const db_listener *listener, bool utf8_only) {
  long_line_scan scan;
  line_reader reader(fd, {used_part, &scan});
  reader_state last;
  last.listener = listener;
  last.utf8_only = utf8_only;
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
                   const db_listener *listener, bool utf8_only) {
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
  last.utf8_only = utf8_only;
  add_db_block(db, last, std::string_view(lines, size));
  std::free(lines);
  if (db.ls_colors.failed())
    return ENOMEM;
  decode_last_values(db, last, extended);
  return 0;
}

}  // namespace colors
