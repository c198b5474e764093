// The keywords of the colour database, which colorenv reads and colorconv
// writes: each with the LS_COLORS key it stands for, the LSCOLORS position
// it sets, and what its value may be.
#ifndef COLORS_KEYWORDS_H
#define COLORS_KEYWORDS_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>

#include "common/model.h"
#include "common/short_text.h"

namespace colors {

inline constexpr int no_position = -1;

// What a keyword's value may be. Most take an attribute list; a link may
// instead be coloured as what it points to; the codes that GNU ls writes
// around every name are escape sequences by design.
enum class value_rule : unsigned char { attributes, link, code };

struct db_keyword {
  short_text<22> keyword;
  short_text<3> code;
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

inline constexpr keyword_index keywords_by_letter = index_keywords();

// The row of a keyword, or null; case counts. Inline, as the database
// reader calls it for every line. Keywords are all different, so the exact
// match is the first in table order.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline const db_keyword *find_keyword(std::string_view name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'Z')
    return nullptr;
  const std::size_t letter = static_cast<std::size_t>(name[0] - 'A');
  for (std::size_t i = 0; i < keywords_by_letter.count[letter]; ++i) {
    const db_keyword &row = db_keywords[keywords_by_letter.rows[letter][i]];
    if (row.keyword.size() != name.size())
      continue;
    // Most keywords are a few bytes, compared here without a call; the
    // first is the letter the row was found by.
    if (name.size() > 8) {
      if (std::memcmp(row.keyword.data(), name.data(), name.size()) == 0)
        return &row;
      continue;
    }
    std::size_t at = 1;
    while (at < name.size() && row.keyword[at] == name[at])
      ++at;
    if (at == name.size())
      return &row;
  }
  return nullptr;
}

// The first words of lines that databases written for terminals hold and
// that set no colour: they pick the terminals the entries after them are
// for. Every entry here applies whatever the terminal.
inline constexpr std::string_view db_directives[] = {"TERM", "COLORTERM", "COLOR", "OPTIONS",
                                                    "EIGHTBIT"};

// The rule for the value of an LS_COLORS key: a code's, a link's, or an
// attribute list's for every other key and pattern.
inline value_rule rule_of_key(std::string_view key) {
  const db_keyword *found =
      key.size() != 2 ? std::end(db_keywords)
                      : std::find_if(std::begin(db_keywords), std::end(db_keywords),
                                     [key](const db_keyword &row) { return row.code == key; });
  return found != std::end(db_keywords) ? found->rule : value_rule::attributes;
}

// The keyword colorconv writes for a key: the sample database's where it
// has one. Null for a key that no keyword writes.
const db_keyword *keyword_for_key(std::string_view key);


}  // namespace colors

#endif
