// The colours of xterm's 256-colour palette, and colours measured as people
// see them: in CIELAB (from sRGB, D65 white), by their relative luminance,
// and by the WCAG 2 contrast ratio of two of them. All of it constexpr,
// so that the palette's values are tables the compiler works out.
#ifndef COLORS_COLOR_SPACE_H
#define COLORS_COLOR_SPACE_H

#include "common/attribute_list.h"
#include "common/plain_math.h"

namespace colors {

struct rgb {
  int r, g, b;
};

struct lab {
  double l, a, b;
};

// xterm's own colours for 0 to 15, which terminals theme; the cube and the
// greys of 16 to 255, which they mostly do not.
inline constexpr rgb xterm_palette[16] = {
    {0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
    {0, 0, 238},     {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
    {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

constexpr rgb indexed_color(int n) {
  if (n < 16)
    return xterm_palette[n];
  if (n < 232) {
    constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    const int i = n - 16;
    return {levels[i / 36], levels[i / 6 % 6], levels[i % 6]};
  }
  const int grey = 8 + 10 * (n - 232);
  return {grey, grey, grey};
}

// One sRGB component, 0 to 255, as linear light.
constexpr double linear_component(int c) {
  const double v = c / 255.0;
  if (v <= 0.04045)
    return v / 12.92;
  const double base = (v + 0.055) / 1.055;
  // base^2.4 = base^2 * (base^2)^(1/5), the fifth root by Newton's method
  double x = base * base, y = 1;
  for (int i = 0; i < 60; ++i) {
    const double y4 = y * y * y * y;
    const double next = (4 * y + x / y4) / 5;
    if (next == y)
      break;
    y = next;
  }
  return base * base * y;
}

struct linear_table {
  double value[256];
};

constexpr linear_table make_linear_table() {
  linear_table table{};
  for (int c = 0; c < 256; ++c)
    table.value[c] = linear_component(c);
  return table;
}

inline constexpr linear_table linear_light = make_linear_table();

constexpr double lab_f(double t) {
  return t > 216.0 / 24389.0 ? plain_math::cube_root(t) : (24389.0 / 27.0 * t + 16) / 116;
}

constexpr lab to_lab(rgb c) {
  const double r = linear_light.value[c.r];
  const double g = linear_light.value[c.g];
  const double b = linear_light.value[c.b];
  const double fx = lab_f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double fy = lab_f(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double fz = lab_f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

constexpr double chroma_of(const lab &c) { return plain_math::square_root(c.a * c.a + c.b * c.b); }

// The hue angle in CIELAB, 0 to 360 degrees.
constexpr double hue_of(const lab &c) { return plain_math::angle_degrees(c.b, c.a); }

// WCAG 2's relative luminance, 0 for black to 1 for white.
constexpr double luminance_of(rgb c) {
  return 0.2126 * linear_light.value[c.r] + 0.7152 * linear_light.value[c.g] +
         0.0722 * linear_light.value[c.b];
}

// WCAG 2's contrast ratio of two luminances, 1 to 21.
constexpr double contrast_ratio(double y1, double y2) {
  return y1 > y2 ? (y1 + 0.05) / (y2 + 0.05) : (y2 + 0.05) / (y1 + 0.05);
}

// The ratio that WCAG 2 asks of large text and of what must be told apart,
// and that names in a listing need to be read.
inline constexpr double readable_contrast = 3.0;

// The CIELAB lightness of a relative luminance, 0 to 1.
constexpr double lightness_of_luminance(double y) {
  return y > 216.0 / 24389.0 ? 116 * plain_math::cube_root(y) - 16 : 24389.0 / 27.0 * y;
}

// The relative luminance of a CIELAB lightness, 0 to 100.
constexpr double luminance_of_lightness(double l) {
  const double f = (l + 16) / 116;
  return l > 8 ? f * f * f : l * 27.0 / 24389.0;
}

// The 8-bit sRGB component whose linear light is nearest to v.
constexpr int component_of_linear(double v) {
  int low = 0, high = 255;
  while (low < high) {
    const int mid = (low + high) / 2;
    if (linear_light.value[mid] < v)
      low = mid + 1;
    else
      high = mid;
  }
  if (low > 0 && v - linear_light.value[low - 1] < linear_light.value[low] - v)
    --low;
  return low;
}

// A CIELAB colour as sRGB, if it lies within the sRGB gamut (with a
// little room for rounding); the nearest 8-bit components.
constexpr bool rgb_of_lab(const lab &c, rgb &out) {
  const auto inverse_f = [](double t) {
    return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29);
  };
  const double fy = (c.l + 16) / 116;
  const double x = 0.95047 * inverse_f(fy + c.a / 500);
  const double y = inverse_f(fy);
  const double z = 1.08883 * inverse_f(fy - c.b / 200);
  const double linear[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z,
                            -0.9689 * x + 1.8758 * y + 0.0415 * z,
                            0.0557 * x - 0.2040 * y + 1.0570 * z};
  int component[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (linear[i] < -0.001 || linear[i] > 1.001)
      return false;
    component[i] = component_of_linear(linear[i]);
  }
  out = {component[0], component[1], component[2]};
  return true;
}

struct palette_table {
  lab color[256];
  double luminance[256];
};

constexpr palette_table make_palette_table() {
  palette_table table{};
  for (int n = 0; n < 256; ++n) {
    table.color[n] = to_lab(indexed_color(n));
    table.luminance[n] = luminance_of(indexed_color(n));
  }
  return table;
}

inline constexpr palette_table palette = make_palette_table();

// The colour an attribute list gives: a palette entry as xterm draws it,
// or R, G, B; and its luminance.
inline rgb rgb_of_given(const given_color &g) {
  const unsigned *v = g.value;
  return g.kind == given_color::direct
             ? rgb{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2])}
             : indexed_color(static_cast<int>(v[0]));
}

inline double luminance_of_given(const given_color &g) {
  return g.kind == given_color::direct ? luminance_of(rgb_of_given(g)) : palette.luminance[g.value[0]];
}

}  // namespace colors

#endif
