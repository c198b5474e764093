// Which colour a terminal of 256, 16 or 8 colours should show for one it
// cannot: the rules of the depths, each a ranking of the colours the depth
// has, nearest first.
//
// 256: the nearest of xterm's 16-255 by CIEDE2000, from the sixteen
// nearest by the CIE76 distance; 0-15 are left out, as terminals theme
// them.
//
// 16 and 8: a colour of little chroma (under 12) is a grey and takes the
// grey nearest in lightness (0, 8, 7 and 15; behind at 8, 0 and 7). Any
// other colour takes the nearest by CIEDE2000 of the sixteen (behind at 8,
// of the eight), where leaving its hue family costs 4 more, and taking a
// grey up to 4 more as its chroma grows from 12 to 52. A front colour with
// no background of its own never takes black, the background of a dark
// terminal, unless its lightness is under 18.
#ifndef COLORS_DEPTH_PICKS_H
#define COLORS_DEPTH_PICKS_H

#include <cstddef>

#include "common/color_space.h"

namespace colors {

// The hue families of the sixteen colours, by the CIELAB hue angle: red
// from 4 to 65 degrees (an orange past 65 reads as yellow, not as an
// error), yellow to 120, green to 166, cyan to 251, blue to 317, magenta
// to 364.
enum class hue_family : unsigned char { grey, red, green, yellow, blue, magenta, cyan };

inline constexpr double grey_chroma = 12;
inline constexpr double family_penalty = 4;
inline constexpr double grey_penalty_span = 40;  // chroma over which taking a grey costs the full penalty
inline constexpr double black_lightness = 18;

constexpr hue_family family_of_hue(double hue) {
  return hue < 4     ? hue_family::magenta
         : hue < 65  ? hue_family::red
         : hue < 120 ? hue_family::yellow
         : hue < 166 ? hue_family::green
         : hue < 251 ? hue_family::cyan
         : hue < 317 ? hue_family::blue
                     : hue_family::magenta;
}

constexpr hue_family family_of(const lab &c) {
  return chroma_of(c) < grey_chroma ? hue_family::grey : family_of_hue(hue_of(c));
}

// The family of one of the sixteen: 1-6 and 9-14 in palette order.
constexpr hue_family family_of_entry(int entry) {
  return entry % 8 == 0 || entry % 8 == 7 ? hue_family::grey : static_cast<hue_family>(entry % 8);
}

// What a colour is for, which changes what it may become.
enum class color_role : unsigned char {
  front_alone,   // a front colour on the terminal's own background
  front_paired,  // a front colour with a background of its own
  back,
};

// Of what a depth has, the colours nearest to c, best first: up to 16 of
// 16-255, for 256; of 0-15, or 0-7 behind at 8, for 16 and 8. Returns how
// many it gave.
std::size_t rank_of_256(const lab &c, unsigned char (&ranked)[16]);
std::size_t rank_of_16(const lab &c, color_role role, bool eight, unsigned char (&ranked)[16]);

// rank_of_16 for an entry of the palette's 16-255, from the compiler's
// tables.
std::size_t rank_of_palette(unsigned index, color_role role, bool eight,
                            unsigned char (&ranked)[16]);

}  // namespace colors

#endif
