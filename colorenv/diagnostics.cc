// The texts of colorenv's warnings about database lines.
#include "colorenv/diagnostics.h"

#include <algorithm>

#include "common/cli.h"
#include "common/value_rules.h"

namespace colors {
namespace {

// A word such as tar or mp4, which an extension line begins with a '.'.
bool looks_like_extension(std::string_view word) {
  // From one to eight bytes, lower-case letters and digits alone: mp4 passes, while Tar and my-ext
  // do not.
  return !word.empty() && word.size() <= 8 &&
         std::all_of(word.begin(), word.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// The format must hold exactly one %.*s, which takes the size and text that show_word gives. The
// result is kept in a local so that its text lasts until it is printed.
void write_shown(std::FILE *out, const char *format, std::string_view word) {
  const shown_word shown = show_word(word);
  std::fprintf(out, format, shown.size, shown.text);
}

}  // namespace

// The kind decides which other fields are read. For not_attributes, bad_escape and not_utf8,
// problem.at must be an index inside word, since the byte there is read. The message goes out in
// pieces, so a caller adds the place before it and the line end after it.
void write_problem(std::FILE *out, const db_problem &problem) {
  const std::string_view word = problem.word;
  switch (problem.kind) {
  case db_problem_kind::splits_entry:
    // A keyword holds neither, so only a pattern's name can.
    if (problem.name.find(':') != std::string_view::npos)
      std::fputs("left out: the ':' in its name would split LS_COLORS", out);
    else if (problem.name.find('=') != std::string_view::npos)
      std::fputs("left out: the '=' in its name would end the name in LS_COLORS", out);
    else
      std::fputs("left out: the ':' in its value would split LS_COLORS", out);
    break;
  case db_problem_kind::not_attributes:
    write_shown(out, "left out: '%.*s' is not an attribute list: ", word);
    // A view of one byte, the one at problem.at, so that the message names the byte that stopped
    // the list as well as the whole word.
    write_shown(out, not_a_digit_text, std::string_view(word.data() + problem.at, 1));
    if (problem.row != nullptr && problem.row->rule == value_rule::link)
      std::fputs(" (a link may also take the word target)", out);
    break;
  case db_problem_kind::bad_escape:
    // The byte at fault tells the two bad escapes apart: a backslash with nothing after it, or
    // else a '^' with a wrong follower.
    if (word[problem.at] == '\\') {
      write_shown(out, "left out: '%.*s' ends in a '\\', which would take the ", word);
      // Compares addresses, not text: word is the name only if it starts at the same byte in
      // memory. A copy of the name passed as word would be reported as a value.
      std::fputs(word.data() == problem.name.data() ? "'=' after it into the name"
                                                    : "':' after it into the value",
                 out);
    } else {
      write_shown(out, "left out: a '^' in '%.*s' must be followed by a character from '@' "
                  "to '~', or by '?'", word);
    }
    break;
  case db_problem_kind::unknown_word:
    write_shown(out, "'%.*s' is not a keyword", word);
    // A near keyword goes before the guess at an extension, so a word that fits both is offered
    // the keyword.
    if (problem.suggestion != nullptr)
      std::fprintf(out, ": line ignored; did you mean %.*s?",
                   static_cast<int>(problem.suggestion->keyword.size()),
                   problem.suggestion->keyword.data());
    else if (looks_like_extension(word))
      write_shown(out, ": line ignored; did you mean .%.*s?", word);
    else
      std::fputs(", a .extension or a *pattern: line ignored", out);
    break;
  case db_problem_kind::not_utf8:
    write_shown(out, "left out: '%.*s' is not UTF-8", word);
    write_shown(out, " (byte '%.*s'), which a JSON string cannot hold",
                std::string_view(word.data() + problem.at, 1));
    break;
  case db_problem_kind::bad_color:
    write_shown(out, no_colour_text, word);
    break;
  case db_problem_kind::nul_byte:
    // problem.at counts from 0 and the message from 1: a NUL at index 4 is told as byte 5.
    std::fprintf(out, "a NUL byte at byte %zu ends the line there: what follows it is left out",
                 problem.at + 1);
    break;
  case db_problem_kind::indented_pattern:
    write_shown(out, "'%.*s' is indented: a pattern or extension must begin the line: "
                "line ignored", word);
    break;
  }
}

void left_out_lines::note(const db_problem &problem) {
  // These two kinds are reported although their line still gives an entry, so they must not count
  // as left out.
  const bool gives_entry =
      problem.kind == db_problem_kind::bad_color || problem.kind == db_problem_kind::nul_byte;
  // Only the last line counted is remembered, so the problems of one line must arrive together for
  // it to count once.
  if (gives_entry || problem.line == last)
    return;
  last = problem.line;
  ++count;
}

bool left_out_lines::are_most_of(unsigned long long lines) const {
  constexpr std::size_t fewest = 20;
  // Halving rounds down without harm: 20 of 39 lines is enough (20 > 19), 20 of 40 is not.
  return count >= fewest && count > lines / 2;
}

}  // namespace colors
