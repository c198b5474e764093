// The colour database of colorenv: the reader that builds LS_COLORS and
// LSCOLORS side by side from the lines of a database (with the keywords of
// common/keywords.h), and what it tells a listener of each line.
#ifndef COLORS_COLORDB_H
#define COLORS_COLORDB_H

#include <cstddef>
#include <string_view>

#include "common/text_buffer.h"
#include "common/keywords.h"
#include "common/model.h"

namespace colors {

// Linux refuses an environment string longer than 32 pages, NUL included:
// past this length of LS_COLORS no program could start.
inline constexpr std::size_t longest_ls_colors = 131072 - sizeof "LS_COLORS=";

struct color_db {
  // Once the LS_COLORS text is longer than keep_at_most, the entries after
  // it are counted, not kept, as such a text is refused: total_size() is
  // the length it would have, and LSCOLORS does not count them.
  text_buffer ls_colors;
  lscolors_text lscolors;
  unsigned long long lines = 0;  // read
  std::size_t keep_at_most = longest_ls_colors;
};

// Why a line gives no entry.
enum class db_problem_kind : unsigned char {
  splits_entry,      // a ':' in its name or value, or a '=' in its name
  not_attributes,    // a value that is not digits and ';'
  bad_escape,        // a '\' or '^' that GNU ls would not read
  unknown_word,      // not a keyword, an extension or a pattern
  indented_pattern,  // a pattern or extension after white space
  not_utf8,          // for JSON: a name or value that is not valid UTF-8
  // A line that gives its entry all the same:
  bad_color,         // a 38 or 48 whose parameters are missing or past 255
  nul_byte,          // a NUL, which ends the line's content; at is its byte, from 0
};

struct db_problem {
  db_problem_kind kind;
  unsigned long long line;  // counted from 1
  std::string_view name;
  std::string_view value;
  std::string_view word;       // the name or value at fault
  std::size_t at = 0;          // where in word the fault is
  const db_keyword *row = nullptr;         // the keyword of the line, if any
  const db_keyword *suggestion = nullptr;  // for an unknown word: a keyword close to it
};

// An entry as it is added to LS_COLORS.
struct db_entry {
  unsigned long long line;
  bool star;              // "*" goes before name: a line of an extension
  std::string_view name;  // a pattern or extension, or the keyword
  std::string_view value;
  const db_keyword *row;  // null for a pattern or extension
};

// Told of each line that gives no entry although it may be meant to, of
// each that a terminal cannot read as it is meant, and,
// where entry is not null, of each entry.
struct db_listener {
  void (*problem)(void *context, const db_problem &problem);
  void (*entry)(void *context, const db_entry &entry);
  void *context;
};

// The length of an entry in LS_COLORS.
inline std::size_t entry_size(const db_entry &entry) {
  return entry.row != nullptr ? entry.row->code.size() + entry.value.size() + 2
                              : (entry.star ? 1 : 0) + entry.name.size() + entry.value.size() + 2;
}

// Reads a whole database from a file descriptor into db. Returns 0 at the
// end of the input, or the error number of a failed read or allocation.
// Memory follows what the results hold, whatever the length of the lines.
// With utf8_only, as JSON needs, a line whose name or value is not valid
// UTF-8 is left out too.
int read_color_db(int fd, color_db &db,
                  extended_colors extended = extended_colors::ignored,
                  const db_listener *listener = nullptr, bool utf8_only = false);

// Reads a database held in memory, lines separated by line feeds, as
// read_color_db reads one from a descriptor. Returns 0 or ENOMEM.
int parse_color_db(std::string_view text, color_db &db,
                   extended_colors extended = extended_colors::ignored,
                   const db_listener *listener = nullptr, bool utf8_only = false);

}  // namespace colors

#endif
