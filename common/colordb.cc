// The colour database reader and its keyword table.
#include "colors.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace colors {

const db_keyword db_keywords[db_keyword_count] = {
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

namespace {

const db_keyword *find_keyword(std::string_view name) {
  if (name.empty())
    return nullptr;
  const db_keyword *const end = std::end(db_keywords);
  const db_keyword *row =
      std::find_if(std::begin(db_keywords), end, [name](const db_keyword &k) {
        return k.keyword[0] == name[0] && k.keyword == name;
      });
  return row == end ? nullptr : row;
}

// The next run of non-white characters at or after p; a NUL ends the line's
// content, so that none ever reaches the output.
std::string_view next_word(const char *&p, const char *end) {
  while (p != end && is_space(*p))
    ++p;
  const char *const begin = p;
  while (p != end && *p != '\0' && !is_space(*p))
    ++p;
  const std::string_view word(begin, static_cast<std::size_t>(p - begin));
  if (p != end && *p == '\0')
    p = end;
  return word;
}

}  // namespace

void add_db_line(color_db &db, std::string_view line) {
  if (line.empty() || line[0] == '#' || line[0] == '\0')
    return;
  const char *p = line.data();
  const char *const end = p + line.size();
  const std::string_view name = next_word(p, end);
  const std::string_view value = next_word(p, end);

  if (line[0] == '*' || line[0] == '.') {
    // An extension is the pattern of names that end in it.
    db.ls_colors.append_entry(line[0] == '.' ? "*" : "", name, value);
  } else if (const db_keyword *row = find_keyword(name)) {
    db.ls_colors.append_entry({}, row->code, value);
    if (row->position != no_position)
      set_pair(db.lscolors, static_cast<std::size_t>(row->position),
               sgr_to_pair(value));
  }
}

int read_color_db(int fd, color_db &db) {
  line_reader reader(fd);
  std::string_view line;
  while (reader.next(line))
    add_db_line(db, line);
  if (reader.error() != 0)
    return reader.error();
  return db.ls_colors.failed() ? ENOMEM : 0;
}

color_db parse_color_db(std::string_view text) {
  color_db db;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    add_db_line(db, text.substr(0, newline));
    text.remove_prefix(newline == std::string_view::npos ? text.size()
                                                         : newline + 1);
  }
  return db;
}

}  // namespace colors
