// The keywords of the colour database, which colorenv reads and colorconv
// writes: each with the LS_COLORS key it stands for, the LSCOLORS position
// it sets, and what its value may be.
#ifndef COLORS_KEYWORDS_H
#define COLORS_KEYWORDS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "common/model.h"
#include "common/short_text.h"
#include "common/text.h"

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

// The rows of db_keywords by the first letter and the length of their
// keyword, each with its bytes as words, zero past its end: a word can be
// compared with a name's at once.
inline constexpr std::size_t longest_keyword = 21;  // STICKY_OTHER_WRITABLE
inline constexpr std::size_t keyword_words = (longest_keyword + 7) / 8;

struct keyword_index {
  unsigned char count[26][longest_keyword + 1];
  unsigned char rows[26][longest_keyword + 1][3];
  std::uint64_t words[db_keyword_count][keyword_words];
};

constexpr keyword_index index_keywords() {
  keyword_index index{};
  for (std::size_t row = 0; row < db_keyword_count; ++row) {
    const short_text<22> &keyword = db_keywords[row].keyword;
    const std::size_t letter = static_cast<std::size_t>(keyword[0] - 'A');
    unsigned char &count = index.count[letter][keyword.size()];
    index.rows[letter][keyword.size()][count++] = static_cast<unsigned char>(row);
    // Little-endian, as a word loaded from memory has the first byte lowest.
    for (std::size_t i = 0; i < keyword.size(); ++i)
      index.words[row][i / 8] |= std::uint64_t{static_cast<unsigned char>(keyword[i])}
                                 << (8 * (i % 8));
  }
  return index;
}

inline constexpr keyword_index keywords_by_letter = index_keywords();

constexpr bool keywords_fit_the_index(std::size_t row = 0) {
  return row == db_keyword_count ||
         (db_keywords[row].keyword[0] >= 'A' && db_keywords[row].keyword[0] <= 'Z' &&
          db_keywords[row].keyword.size() <= longest_keyword && keywords_fit_the_index(row + 1));
}
static_assert(keywords_fit_the_index(), "every keyword has a first letter A-Z and a place");

// The row of a keyword, or null; case counts. Inline, as the database
// reader calls it for every line. With padded, the caller promises that
// longest_keyword + 3 bytes can be read from where name starts, as the
// reader's lines, which have padding after them, can; the name is then
// compared a word at a time.
template <bool padded = false>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline const db_keyword *find_keyword(std::string_view name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'Z' || name.size() > longest_keyword)
    return nullptr;
  const std::size_t letter = static_cast<std::size_t>(name[0] - 'A');
  const unsigned char *const rows = keywords_by_letter.rows[letter][name.size()];
  for (std::size_t i = 0; i < keywords_by_letter.count[letter][name.size()]; ++i) {
    const std::size_t row = rows[i];
#if COLORS_WORD_SCANNERS
    if (padded) {
      bool same = true;
      for (std::size_t w = 0; w * 8 < name.size(); ++w) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + 8 * w, sizeof word);
        const std::size_t left = name.size() - 8 * w;
        if (left < 8)
          word &= (std::uint64_t{1} << (8 * left)) - 1;
        same = same && word == keywords_by_letter.words[row][w];
      }
      if (same)
        return &db_keywords[row];
      continue;
    }
#endif
    std::size_t at = 1;
    while (at < name.size() && db_keywords[row].keyword[at] == name[at])
      ++at;
    if (at == name.size())
      return &db_keywords[row];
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
