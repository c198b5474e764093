// The colour database reader: the lines of a database, a block of whole
// lines at a time, into the LS_COLORS and LSCOLORS texts.
#include "colorenv/colordb.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "colorenv/edit_distance.h"
#include "colorenv/json.h"
#include "colorenv/scanners.h"
#include "common/line_reader.h"
#include "common/value_rules.h"

namespace colors {

namespace {

constexpr bool codes_have_two_letters(std::size_t row = 0) {
  return row == db_keyword_count ||
         (db_keywords[row].code.size() == 2 && codes_have_two_letters(row + 1));
}
static_assert(codes_have_two_letters(), "append_code_entry copies two bytes");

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

// Past the longest LS_COLORS that can be set the text is refused, so it is
// only measured: a refusal needs no more memory than that, whatever the
// database's length.
COLORS_INLINE bool only_counted(text_buffer &out, std::size_t most, std::size_t length) {
  if (out.view().size() <= most)
    return false;
  out.count_only(length);
  return true;
}

// Appends name, "=", value and ":", with a "*" in front when star is set.
COLORS_INLINE void append_entry(color_db &db, bool star, std::string_view name,
                                std::string_view value) {
  text_buffer &out = db.ls_colors;
  const std::size_t length = (star ? 1 : 0) + name.size() + value.size() + 2;
  if (only_counted(out, db.keep_at_most, length))
    return;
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

// The same for a two-letter code, where the caller has asked whether the
// text is still kept.
COLORS_INLINE void append_code_entry(text_buffer &out, bool kept, std::string_view code,
                                     std::string_view value) {
  const std::size_t length = 2 + value.size() + 2;
  if (!kept) {
    out.count_only(length);
    return;
  }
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
  reader_state(const db_listener *to_tell, bool only_utf8)
      : listener(to_tell), utf8_only(only_utf8) {}

  const db_listener *listener;
  bool utf8_only;
  bool given[slot_count] = {};
  std::size_t offset[slot_count] = {};
  std::size_t size[slot_count] = {};
  unsigned long long line = 0;  // the number of the line being read

  void report(const db_problem &problem) const {
    if (listener != nullptr)
      listener->problem(listener->context, problem);
  }
  bool tells_entries() const { return listener != nullptr && listener->entry != nullptr; }
  void added(const db_entry &entry) const { listener->entry(listener->context, entry); }
};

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

// A NUL that cut a line's name or value short.
#if defined(__GNUC__)
__attribute__((noinline, cold))
#endif
void report_nul(const reader_state &last, unsigned long long line, std::string_view name,
                std::string_view value, std::size_t at) {
  last.report({db_problem_kind::nul_byte, line, name, value, value.empty() ? name : value, at});
}

// What check_value finds in a value that may be at fault; whether the line
// gives its entry all the same.
#if defined(__GNUC__)
__attribute__((noinline, cold))
#endif
bool report_value_fault(const reader_state &last, unsigned long long line, std::string_view name,
                        std::string_view value, value_rule rule, bool digits_only,
                        const db_keyword *row) {
  const value_check check = check_value(value, rule, digits_only);
  switch (check.fault) {
  case value_fault::none:
    return true;
  case value_fault::bad_escape:
    report_left_out(last, db_problem_kind::bad_escape, line, name, value, value, check.at, row);
    return false;
  case value_fault::not_attributes:
    report_left_out(last, db_problem_kind::not_attributes, line, name, value, value, check.at,
                    row);
    return false;
  case value_fault::bad_color:
    last.report({db_problem_kind::bad_color, line, name, value, check.color, 0, row});
    return true;
  }
  return true;
}

// Whether a line's value can go into LS_COLORS as it stands; reports it if
// not, and a colour no terminal reads in one that goes. specials are the
// value's: only a value that may be at fault is checked.
COLORS_INLINE bool value_fits(const reader_state &last, unsigned long long line,
                              std::string_view name, std::string_view value, unsigned specials,
                              const db_keyword *row) {
  const value_rule rule = row != nullptr ? row->rule : value_rule::attributes;
  const unsigned may_fault =
      rule == value_rule::code ? holds_escape : holds_non_attribute | holds_eight;
  if ((specials & may_fault) == 0)
    return true;
  return report_value_fault(last, line, name, value, rule,
                            (specials & holds_non_attribute) == 0, row);
}

// Adds whole lines, each ended by a line feed, with line_reader::padding
// readable bytes after the last one. Only lines that hold a ':' or '='
// anywhere need checking for them.
template <bool checking, bool eights>
void add_db_lines(color_db &db, reader_state &last, std::string_view lines) {
  const char *p = lines.data();
  const char *const end = p + lines.size();
  unsigned long long line = last.line;
  const bool tell_entries = last.tells_entries();
  // Held apart from what the entry writers' stores may alias.
  const bool utf8_only = last.utf8_only;
  while (p != end) {
    ++line;
    const char *const line_start = p;
    const char kind = *p;
    const unsigned char start = line_start_of(kind);
    if (start >= blank_line) {
      p = start == blank_line ? p + 1 : next_line(p);
      continue;
    }
    const char *const name_begin = start == indented ? skip_white(p) : p;
    unsigned name_specials = 0;
    unsigned value_specials = 0;
    const char *q = word_end<checking>(name_begin, name_specials);
    const std::string_view name(name_begin, static_cast<std::size_t>(q - name_begin));
    // A NUL ends the line's content, so that none ever reaches the output.
    const char *const value_begin = byte_class(*q) == white_byte ? skip_white(q + 1) : q;
    q = byte_class(*value_begin) == word_byte ? value_end<checking, eights>(value_begin, value_specials)
                                              : value_begin;
    const std::string_view value(value_begin, static_cast<std::size_t>(q - value_begin));
    p = *q == '\n' ? q + 1 : next_line(q);
    if (*q == '\0')
      report_nul(last, line, name, value, static_cast<std::size_t>(q - line_start));

    if (start == pattern_start) {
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
      if (utf8_only && !utf8_fits(last, line, name, value, nullptr))
        continue;
      // an extension is the pattern of names that end in it
      append_entry(db, kind == '.', name, value);
      if (tell_entries)
        last.added({line, kind == '.', name, value, nullptr});
    } else if (const db_keyword *row = find_keyword<true>(name)) {
      if ((value_specials & holds_colon) != 0) {
        report_left_out(last, db_problem_kind::splits_entry, line, name, value, value, 0, row);
        continue;
      }
      if (!value_fits(last, line, name, value, value_specials, row))
        continue;
      if (utf8_only && !utf8_fits(last, line, name, value, row))
        continue;
      const std::size_t size = db.ls_colors.view().size();
      const bool kept = size <= db.keep_at_most;
      if (row->position != no_position) {
        // Past what the text keeps, the position is of a refused text.
        const auto position = static_cast<std::size_t>(row->position);
        last.given[position] = kept;
        if (kept) {
          last.offset[position] = size + 3;  // after "xx="
          last.size[position] = value.size();
        }
      }
      append_code_entry(db.ls_colors, kept, row->code, value);
      if (tell_entries)
        last.added({line, false, name, value, row});
    } else {
      report_unknown_word(last, line, name, value);
    }
  }
  last.line = line;
}

void add_db_block(color_db &db, reader_state &last, std::string_view lines) {
  if (last.line == 0 && starts_with_byte_order_mark(lines))
    lines.remove_prefix(byte_order_mark.size());
  const auto holds = [lines](char c) {
    return std::memchr(lines.data(), c, lines.size()) != nullptr;
  };
  const bool plain = !holds(':') && !holds('=') && !holds('\\') && !holds('^');
  // Only a block with an 8 can hold the 38 or 48 of an extended colour.
  const bool eights = holds('8');
  if (plain)
    eights ? add_db_lines<false, true>(db, last, lines) : add_db_lines<false, false>(db, last, lines);
  else
    eights ? add_db_lines<true, true>(db, last, lines) : add_db_lines<true, false>(db, last, lines);
}

// The end of a reading, from a descriptor or from memory: 0, or ENOMEM
// when the LS_COLORS text could not grow.
int finish_reading(color_db &db, const reader_state &last, extended_colors extended) {
  db.lines = last.line;
  if (db.ls_colors.failed())
    return ENOMEM;
  const std::string_view text = db.ls_colors.view();
  for (std::size_t position = 0; position < slot_count; ++position)
    if (last.given[position] && last.offset[position] + last.size[position] <= text.size())
      db.lscolors.set(position,
                      sgr_to_pair(std::string_view(text.data() + last.offset[position],
                                                   last.size[position]),
                                  extended));
  return 0;
}

}  // namespace

int read_color_db(int fd, color_db &db, extended_colors extended,
                  const db_listener *listener, bool utf8_only) {
  long_line_scan scan;
  line_reader reader(fd, {used_part_of_long_line, &scan});
  reader_state last{listener, utf8_only};
  std::string_view lines;
  while (reader.next_lines(lines))
    add_db_block(db, last, lines);
  if (reader.error() != 0)
    return reader.error();
  return finish_reading(db, last, extended);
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
  reader_state last{listener, utf8_only};
  add_db_block(db, last, std::string_view(lines, size));
  std::free(lines);
  return finish_reading(db, last, extended);
}

}  // namespace colors
