// Moving a colour in lightness until it reads on a background.
#include "common/background.h"

namespace colors {
namespace {

// The luminance that reaches the readable contrast with the background,
// lighter or darker; a little past it, so that rounding to 8 bits keeps
// it. Negative where the way is closed.
double luminance_reaching(const background &bg, bool lighter) {
  constexpr double margin = 1.01;
  const double y = lighter ? readable_contrast * margin * (bg.luminance + 0.05) - 0.05
                           : (bg.luminance + 0.05) / (readable_contrast * margin) - 0.05;
  return y >= 0 && y <= 1 ? y : -1;
}

// At lightness l and c's hue, the colour with the most of c's chroma that
// sRGB holds.
rgb at_lightness(const lab &c, double l) {
  rgb found = l >= 50 ? rgb{255, 255, 255} : rgb{0, 0, 0};
  double low = 0, high = 1;
  if (rgb_of_lab({l, c.a, c.b}, found))
    return found;
  for (int i = 0; i < 14; ++i) {
    const double mid = (low + high) / 2;
    rgb at{};
    if (rgb_of_lab({l, c.a * mid, c.b * mid}, at)) {
      found = at;
      low = mid;
    } else {
      high = mid;
    }
  }
  if (low == 0)
    rgb_of_lab({l, 0, 0}, found);
  return found;
}

}  // namespace

rgb moved_to_read(rgb c, const background &bg) {
  const double y = luminance_of(c);
  if (readable_on(y, bg))
    return c;
  const double up = luminance_reaching(bg, true), down = luminance_reaching(bg, false);
  const double l = lightness_of_luminance(y);
  // The nearer way in lightness that is open.
  const bool lighter =
      down < 0 || (up >= 0 && lightness_of_luminance(up) - l < l - lightness_of_luminance(down));
  double target = lightness_of_luminance(lighter ? up : down);
  const lab color = to_lab(c);
  rgb moved = at_lightness(color, target);
  // Rounding may leave it a shade short: a step further.
  for (int i = 0; i < 20 && !readable_on(luminance_of(moved), bg); ++i) {
    target += lighter ? 0.5 : -0.5;
    moved = at_lightness(color, target);
  }
  return moved;
}

bool background_of_name(std::string_view name, background &bg) {
  if (name == "dark")
    bg = dark_background;
  else if (name == "light")
    bg = light_background;
  else
    return false;
  return true;
}

}  // namespace colors
