// The colour database of colorenv: its keyword table and the reader that
// builds LS_COLORS and LSCOLORS side by side from the lines of a database.
#ifndef COLORS_COLORDB_H
#define COLORS_COLORDB_H

#include <cstddef>
#include <string_view>

#include "colors.h"

namespace colors {

inline constexpr int no_position = -1;

// What a keyword's value may be. Most take an attribute list; a link may
// instead be coloured as what it points to; the codes that GNU ls writes
// around every name are escape sequences by design.
enum class value_rule : unsigned char { attributes, link, code };

struct db_keyword {
  std::string_view keyword;
  std::string_view code;
  int position;  // index into lscolors_slots, or no_position
  value_rule rule = value_rule::attributes;
};

inline constexpr std::size_t db_keyword_count = 37;

inline constexpr db_keyword db_keywords[db_keyword_count] = {
    {"NORMAL", "no", no_position},
    {"NORM", "no", no_position},
    {"FILE", "fi", no_position},
    {"RESET", "rs", no_position},
    {"DIR", "di", 0},
    {"LNK", "ln", 1, value_rule::link},
    {"LINK", "ln", 1, value_rule::link},
    {"SYMLINK", "ln", 1, value_rule::link},
    {"ORPHAN", "or", no_position},
    {"MISSING", "mi", no_position},
    {"FIFO", "pi", 3},
    {"PIPE", "pi", 3},
    {"SOCK", "so", 2},
    {"BLK", "bd", 5},
    {"BLOCK", "bd", 5},
    {"CHR", "cd", 6},
    {"CHAR", "cd", 6},
    {"DOOR", "do", no_position},
    {"EXEC", "ex", 4},
    {"LEFT", "lc", no_position, value_rule::code},
    {"LEFTCODE", "lc", no_position, value_rule::code},
    {"RIGHT", "rc", no_position, value_rule::code},
    {"RIGHTCODE", "rc", no_position, value_rule::code},
    {"END", "ec", no_position, value_rule::code},
    {"ENDCODE", "ec", no_position, value_rule::code},
    {"SUID", "su", 7},
    {"SETUID", "su", 7},
    {"SGID", "sg", 8},
    {"SETGID", "sg", 8},
    {"STICKY", "st", no_position},
    {"OTHER_WRITABLE", "ow", 10},
    {"OWR", "ow", 10},
    {"STICKY_OTHER_WRITABLE", "tw", 9},
    {"OWT", "tw", 9},
    {"CAPABILITY", "ca", no_position},
    {"MULTIHARDLINK", "mh", no_position},
    {"CLRTOEOL", "cl", no_position, value_rule::code},
};

// A row with a position writes that position's own key.
constexpr bool keywords_agree_with_slots(std::size_t row = 0) {
  return row == db_keyword_count ||
         ((db_keywords[row].position == no_position ||
           (db_keywords[row].position >= 0 &&
            db_keywords[row].position < static_cast<int>(slot_count) &&
            lscolors_slots[db_keywords[row].position] == db_keywords[row].code)) &&
          keywords_agree_with_slots(row + 1));
}
static_assert(keywords_agree_with_slots(), "db_keywords and lscolors_slots differ");

struct color_db {
  text_buffer ls_colors;
  lscolors_text lscolors;
};

// The first words of lines that databases written for terminals hold and
// that set no colour: they pick the terminals the entries after them are
// for. Every entry here applies whatever the terminal.
inline constexpr std::string_view db_directives[] = {"TERM", "COLORTERM", "COLOR", "OPTIONS",
                                                    "EIGHTBIT"};

// Why a line gives no entry.
enum class db_problem_kind : unsigned char {
  splits_entry,      // a ':' in its name or value, or a '=' in its name
  not_attributes,    // a value that is not digits and ';'
  bad_escape,        // a '\' or '^' that GNU ls would not read
  unknown_word,      // not a keyword, an extension or a pattern
  indented_pattern,  // a pattern or extension after white space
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

// Told of each line that gives no entry although it may be meant to, and,
// where entry is not null, of each entry.
struct db_listener {
  void (*problem)(void *context, const db_problem &problem);
  void (*entry)(void *context, const db_entry &entry);
  void *context;
};

// Linux refuses an environment string longer than 32 pages, NUL included:
// past this length of LS_COLORS no program could start.
inline constexpr std::size_t longest_ls_colors = 131072 - sizeof "LS_COLORS=";

// The length of an entry in LS_COLORS.
inline std::size_t entry_size(const db_entry &entry) {
  return entry.row != nullptr ? entry.row->code.size() + entry.value.size() + 2
                              : (entry.star ? 1 : 0) + entry.name.size() + entry.value.size() + 2;
}

// Reads a whole database from a file descriptor into db. Returns 0 at the
// end of the input, or the error number of a failed read or allocation.
// Memory follows what the results hold, whatever the length of the lines.
int read_color_db(int fd, color_db &db,
                  extended_colors extended = extended_colors::ignored,
                  const db_listener *listener = nullptr);

// Reads a database held in memory, lines separated by line feeds. Returns 0
// or ENOMEM.
int parse_color_db(std::string_view text, color_db &db,
                   extended_colors extended = extended_colors::ignored,
                   const db_listener *listener = nullptr);

}  // namespace colors

#endif
