// The colour database of colorenv: its keyword table and the reader that
// builds LS_COLORS and LSCOLORS side by side from the lines of a database.
#ifndef COLORS_COLORDB_H
#define COLORS_COLORDB_H

#include <cstddef>
#include <string_view>

#include "colors.h"

namespace colors {

inline constexpr int no_position = -1;

struct db_keyword {
  std::string_view keyword;
  std::string_view code;
  int position;  // index into lscolors_slots, or no_position
};

inline constexpr std::size_t db_keyword_count = 37;

inline constexpr db_keyword db_keywords[db_keyword_count] = {
    {"NORMAL", "no", no_position},
    {"NORM", "no", no_position},
    {"FILE", "fi", no_position},
    {"RESET", "rs", no_position},
    {"DIR", "di", 0},
    {"LNK", "ln", 1},
    {"LINK", "ln", 1},
    {"SYMLINK", "ln", 1},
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
    {"LEFT", "lc", no_position},
    {"LEFTCODE", "lc", no_position},
    {"RIGHT", "rc", no_position},
    {"RIGHTCODE", "rc", no_position},
    {"END", "ec", no_position},
    {"ENDCODE", "ec", no_position},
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
    {"CLRTOEOL", "cl", no_position},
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

// Told of each line left out of both results because its entry would split
// LS_COLORS: a ':' in its name or value, or a '=' in its name. Lines are
// counted from 1.
struct db_listener {
  void (*line_left_out)(const void *context, unsigned long long line);
  const void *context;
};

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
