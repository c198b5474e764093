// The colours GNU ls draws a kind in where LS_COLORS has no entry for it:
// its own, as GNU coreutils 9 draws them. --show marks them, and colorenv
// writes those of the permission kinds out for the readers that lack them.
#ifndef COLORS_GNU_OWN_COLORS_H
#define COLORS_GNU_OWN_COLORS_H

#include <string_view>

#include "common/short_text.h"

namespace colors {

struct gnu_own_color {
  short_text<3> key;
  short_text<6> value;
  bool permission;  // a permission kind: setuid, setgid, sticky, other-writable
};

// Those that LSCOLORS has positions for, in their order; then the
// permission kinds in the order databases list them.
inline constexpr gnu_own_color gnu_own_colors[] = {
    {"di", "01;34", false}, {"ln", "01;36", false}, {"so", "01;35", false},
    {"pi", "33", false},    {"ex", "01;32", false}, {"bd", "01;33", false},
    {"cd", "01;33", false}, {"do", "01;35", false}, {"su", "37;41", true},
    {"sg", "30;43", true},  {"tw", "30;42", true},  {"ow", "34;42", true},
    {"st", "37;44", true},
};

// GNU ls's own colour for key, or empty where it draws such names plain.
constexpr std::string_view gnu_own_color_of(std::string_view key) {
  for (const gnu_own_color &own : gnu_own_colors)
    if (own.key == key)
      return own.value;
  return {};
}

}  // namespace colors

#endif
