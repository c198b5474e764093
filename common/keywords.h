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

// The bytes of a first word that a name of n bytes fills, first byte
// lowest, by n modulo 32: a name too long for the table is too long for a
// keyword too, whatever its mask.
struct first_word_masks {
  std::uint64_t of_size[32];
};

constexpr first_word_masks make_first_word_masks() {
  first_word_masks masks{};
  for (std::size_t n = 0; n < 32; ++n)
    masks.of_size[n] = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
  return masks;
}

inline constexpr first_word_masks first_word_mask = make_first_word_masks();

// The bytes of a word that 0 to 8 bytes fill.
constexpr std::uint64_t low_bytes(std::size_t n) { return first_word_mask.of_size[n]; }

// The keywords by a hash of their first word (up to eight bytes, zero past
// the end), which tells them all apart: the multiplier is one that gives
// each keyword a slot of its own, as the static_assert below holds.
inline constexpr std::uint64_t keyword_multiplier = 0xd154d3231bd74609ULL;
inline constexpr std::size_t keyword_slot_bits = 7;

constexpr std::size_t keyword_slot(std::uint64_t first_word) {
  return static_cast<std::size_t>((first_word * keyword_multiplier) >> (64 - keyword_slot_bits));
}

struct keyword_slots {
  unsigned char row_after[std::size_t{1} << keyword_slot_bits];  // the row plus one; 0 is none
  bool one_a_slot;
};

constexpr keyword_slots slot_keywords() {
  keyword_slots slots{};
  slots.one_a_slot = true;
  for (std::size_t row = 0; row < db_keyword_count; ++row) {
    unsigned char &slot = slots.row_after[keyword_slot(keywords_by_letter.words[row][0])];
    slots.one_a_slot = slots.one_a_slot && slot == 0;
    slot = static_cast<unsigned char>(row + 1);
  }
  return slots;
}

inline constexpr keyword_slots keywords_by_slot = slot_keywords();
static_assert(keywords_by_slot.one_a_slot, "keyword_multiplier gives each keyword its own slot");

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
#if COLORS_WORD_SCANNERS
  if (padded) {
    // A name that fits no keyword's size fails its comparison of sizes,
    // before any of its words past the first is read.
    const std::size_t size = name.size();
    std::uint64_t word;
    std::memcpy(&word, name.data(), sizeof word);
    word &= first_word_mask.of_size[size & 31];
    const std::size_t found = keywords_by_slot.row_after[keyword_slot(word)];
    if (found == 0)
      return nullptr;
    const std::uint64_t *const words = keywords_by_letter.words[found - 1];
    if (db_keywords[found - 1].keyword.size() != size || words[0] != word)
      return nullptr;
    for (std::size_t at = 8; at < size; at += 8) {
      std::memcpy(&word, name.data() + at, sizeof word);
      if ((word & low_bytes(size - at < 8 ? size - at : 8)) != words[at / 8])
        return nullptr;
    }
    return &db_keywords[found - 1];
  }
#endif
  if (name.empty() || name[0] < 'A' || name[0] > 'Z' || name.size() > longest_keyword)
    return nullptr;
  const std::size_t letter = static_cast<std::size_t>(name[0] - 'A');
  const unsigned char *const rows = keywords_by_letter.rows[letter][name.size()];
  for (std::size_t i = 0; i < keywords_by_letter.count[letter][name.size()]; ++i) {
    const std::size_t row = rows[i];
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

// The two-letter keys of LS_COLORS, those GNU ls knows, by their letters:
// one look-up, as colorconv asks it of every entry.
struct code_index {
  bool known[26][26];
};

constexpr code_index index_codes() {
  code_index index{};
  for (const db_keyword &row : db_keywords)
    index.known[row.code[0] - 'a'][row.code[1] - 'a'] = true;
  return index;
}

inline constexpr code_index known_codes = index_codes();

inline bool is_ls_colors_key(std::string_view key) {
  if (key.size() != 2)
    return false;
  const unsigned first = static_cast<unsigned char>(key[0]) - unsigned{'a'};
  const unsigned second = static_cast<unsigned char>(key[1]) - unsigned{'a'};
  return first < 26 && second < 26 && known_codes.known[first][second];
}

// The keyword colorconv writes for a key: the sample database's where it
// has one. Null for a key that no keyword writes.
const db_keyword *keyword_for_key(std::string_view key);


}  // namespace colors

#endif
