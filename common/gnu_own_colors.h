// The colours GNU ls draws a kind in where LS_COLORS has no entry for it:
// its own, as GNU coreutils 9 draws them. --show marks them, and colorenv
// writes those of the permission kinds out for the readers that lack them.
#ifndef COLORS_GNU_OWN_COLORS_H
#define COLORS_GNU_OWN_COLORS_H

#include <algorithm>
#include <iterator>
#include <string_view>

#include "common/short_text.h"

namespace colors {

struct gnu_own_color {
  short_text<3> key;
  short_text<6> value;
  short_text<22> keyword;  // of the database
  bool permission;  // a permission kind: setuid, setgid, sticky, other-writable
};

// Those that LSCOLORS has positions for, in their order; then the
// permission kinds in the order databases list them.
inline constexpr gnu_own_color gnu_own_colors[] = {
    {"di", "01;34", "DIR", false},
    {"ln", "01;36", "LINK", false},
    {"so", "01;35", "SOCK", false},
    {"pi", "33", "FIFO", false},
    {"ex", "01;32", "EXEC", false},
    {"bd", "01;33", "BLK", false},
    {"cd", "01;33", "CHR", false},
    {"do", "01;35", "DOOR", false},
    {"su", "37;41", "SETUID", true},
    {"sg", "30;43", "SETGID", true},
    {"tw", "30;42", "STICKY_OTHER_WRITABLE", true},
    {"ow", "34;42", "OTHER_WRITABLE", true},
    {"st", "37;44", "STICKY", true},
};

// GNU ls's own colour for key, or empty where it draws such names plain.
inline std::string_view gnu_own_color_of(std::string_view key) {
  const auto *const own = std::find_if(std::begin(gnu_own_colors), std::end(gnu_own_colors),
                                       [key](const gnu_own_color &o) { return o.key == key; });
  return own != std::end(gnu_own_colors) ? own->value.view() : std::string_view();
}

}  // namespace colors

#endif
