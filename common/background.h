// The terminal's background, and the front colours that stay readable on
// it: a colour whose WCAG 2 contrast with the background is under 3:1
// moves in CIELAB lightness to the nearest that reaches it, keeping its
// hue and as much of its chroma as sRGB holds there.
#ifndef COLORS_BACKGROUND_H
#define COLORS_BACKGROUND_H

#include <cstddef>
#include <string_view>

#include "common/color_space.h"

namespace colors {

// A background is light where its CIELAB lightness is above this, that of
// a middle grey.
inline constexpr double light_lightness = 50;

struct background {
  rgb color;
  double luminance;
  bool light;
};

constexpr background background_of(rgb color) {
  const double y = luminance_of(color);
  return {color, y, lightness_of_luminance(y) > light_lightness};
}

inline constexpr background dark_background = background_of({0, 0, 0});
inline constexpr background light_background = background_of({255, 255, 255});

// Whether a colour of luminance y reads on the background.
inline bool readable_on(double y, const background &bg) {
  return contrast_ratio(y, bg.luminance) >= readable_contrast;
}

// c where it reads on bg; else the colour nearest to it in lightness, of
// its hue, that does.
rgb moved_to_read(rgb c, const background &bg);

// "dark" or "light", the backgrounds --background names.
bool background_of_name(std::string_view name, background &bg);

}  // namespace colors

#endif
