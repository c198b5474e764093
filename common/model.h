// The colour model that colorconv and colorenv share: the eleven LSCOLORS
// positions with their LS_COLORS keys, the pairs of designator letters and
// the LSCOLORS text they make, and the decoding of one attribute list (as
// attribute_list.h reads it) into a position's pair.
#ifndef COLORS_MODEL_H
#define COLORS_MODEL_H

#include <cstddef>
#include <string_view>

#include "common/attribute_list.h"
#include "common/short_text.h"

namespace colors {

inline constexpr std::size_t slot_count = 11;

// The LSCOLORS positions in order; the index is the position.
inline constexpr short_text<3> lscolors_slots[slot_count] = {
    "di", "ln", "so", "pi", "ex", "bd", "cd", "su", "sg", "tw", "ow"};

// The positions by the two letters of their keys, plus one: 0 is no key.
struct slot_index {
  unsigned char slot_after[26][26];
};

constexpr slot_index index_slots() {
  slot_index index{};
  for (std::size_t i = 0; i < slot_count; ++i)
    index.slot_after[lscolors_slots[i][0] - 'a'][lscolors_slots[i][1] - 'a'] =
        static_cast<unsigned char>(i + 1);
  return index;
}

inline constexpr slot_index slots_by_key = index_slots();

// The position whose key this is, or -1.
inline int slot_of_key(std::string_view key) {
  if (key.size() != 2)
    return -1;
  const unsigned first = static_cast<unsigned char>(key[0]) - unsigned{'a'};
  const unsigned second = static_cast<unsigned char>(key[1]) - unsigned{'a'};
  return first < 26 && second < 26 ? slots_by_key.slot_after[first][second] - 1 : -1;
}

inline constexpr std::string_view default_lscolors = "xxxxxxxxxxxxxxxxxxxxxx";
static_assert(default_lscolors.size() == 2 * slot_count);

// The letters BSD ls takes where LSCOLORS is unset, and for the positions
// that a short value does not reach.
inline constexpr std::string_view bsd_default_lscolors = "exfxcxdxbxegedabagacad";

struct color_pair {
  char fg;
  char bg;
};

// An LSCOLORS text: always its 22 letters, a pair for each position.
struct lscolors_text {
  char letters[2 * slot_count];

  constexpr lscolors_text() : letters() {
    for (std::size_t i = 0; i < 2 * slot_count; ++i)
      letters[i] = default_lscolors[i];
  }
  void set(std::size_t position, color_pair pair) {
    letters[2 * position] = pair.fg;
    letters[2 * position + 1] = pair.bg;
  }
  std::string_view view() const { return {letters, sizeof letters}; }
};

// What becomes of the colours LSCOLORS has no letter for: the 256-colour
// and 24-bit forms (38;5;N, 38;2;R;G;B and their 48 backgrounds) and the
// bright colours 90-97 and 100-107.
enum class extended_colors {
  ignored,  // they change nothing
  nearest,  // each becomes the nearest of the eight colours, bold included
};

// What an attribute list holds that its pair cannot show, and what a
// terminal cannot draw of it.
struct sgr_losses {
  // In front and behind: the extended or bright colour the side shows,
  // which no letter holds (with its parameters); empty where there is none.
  std::string_view colors[2];
  // Each attribute that changes how a name looks and has no letter, such as
  // 05 (blink) or 07 (reverse), once, as written.
  std::string_view attributes[4];
  std::size_t attribute_count = 0;
  // The first 38 or 48 whose parameters are missing or past 255.
  std::string_view bad_color;
  // The front and back are given as the same colour: names cannot be read.
  bool same_color = false;

  bool lost_color() const { return !colors[0].empty() || !colors[1].empty(); }
  bool lost_attribute() const { return attribute_count != 0; }
};

// Decodes one attribute list such as "01;34" into its pair ("Ex"), as a
// terminal reads the list: 0 ends every attribute and colour before it, 22
// ends bold, 24 underline, 39 and 49 give back the default colours. The
// parameters of an extended colour are never read as attributes. losses,
// when given, is told what the pair leaves out.
color_pair sgr_to_pair(std::string_view value,
                       extended_colors extended = extended_colors::ignored,
                       sgr_losses *losses = nullptr);

}  // namespace colors

#endif
