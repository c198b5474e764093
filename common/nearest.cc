// The nearest of the eight LSCOLORS colours to any colour of a 256-colour
// or 24-bit terminal.
//
// Decided in CIELAB, from sRGB with the D65 white, against xterm's default
// palette. A grey (little chroma, or dark) takes the nearest grey entry by
// lightness; any other colour keeps its hue: it takes the hue family whose
// normal entry's hue is nearest, then the normal or bright entry of that
// family, whichever is nearer in lightness. Everything is computed without
// the maths library, which would be one more library to load at every
// start: roots by Newton's method, angles compared by dot products.
#include "common/nearest.h"

#include <cstddef>

namespace colors {
namespace {

struct rgb {
  int r, g, b;
};

constexpr rgb xterm_palette[16] = {
    {0, 0, 0},     {205, 0, 0},     {0, 205, 0},   {205, 205, 0},
    {0, 0, 238},   {205, 0, 205},   {0, 205, 205}, {229, 229, 229},
    {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {92, 92, 255}, {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};

// The n-th root of x > 0, for x within a few powers of ten of 1.
constexpr double root(double x, int n) {
  double y = 1;
  for (int i = 0; i < 100; ++i) {
    double power = 1;  // y^(n-1)
    for (int k = 1; k < n; ++k)
      power *= y;
    const double next = ((n - 1) * y + x / power) / n;
    if (next == y)
      break;
    y = next;
  }
  return y;
}

// One sRGB component, 0 to 255, as linear light.
constexpr double linear_component(int c) {
  const double v = c / 255.0;
  if (v <= 0.04045)
    return v / 12.92;
  const double base = (v + 0.055) / 1.055;
  return base * base * root(base * base, 5);  // base^2.4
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

constexpr linear_table linear = make_linear_table();

constexpr double lab_f(double t) {
  return t > 216.0 / 24389.0 ? root(t, 3) : (24389.0 / 27.0 * t + 16) / 116;
}

struct lab {
  double l, a, b;
};

constexpr lab to_lab(rgb c) {
  const double r = linear.value[c.r];
  const double g = linear.value[c.g];
  const double b = linear.value[c.b];
  const double fx = lab_f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double fy = lab_f(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double fz = lab_f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

struct lightness_table {
  double l[16];
};

constexpr lightness_table make_lightness_table() {
  lightness_table table{};
  for (int entry = 0; entry < 16; ++entry)
    table.l[entry] = to_lab(xterm_palette[entry]).l;
  return table;
}

constexpr lightness_table palette_lightness = make_lightness_table();

constexpr double distance(double a, double b) { return a < b ? b - a : a - b; }

// Of the palette entries given in increasing order, the nearest to l in
// lightness, leaving out those of the excluded colour (0 to 7, or -1 for
// none); the lower on a tie.
template <std::size_t count>
constexpr int nearest_in_lightness(double l, const int (&entries)[count], int excluded = -1) {
  int best = -1;
  for (const int entry : entries)
    if (entry % 8 != excluded &&
        (best < 0 || distance(l, palette_lightness.l[entry]) < distance(l, palette_lightness.l[best])))
      best = entry;
  return best;
}

// cos and sin of an angle in degrees, by their series.
struct direction {
  double cos, sin;
};

constexpr direction direction_of(double degrees) {
  constexpr double pi = 3.14159265358979323846;
  double x = degrees * pi / 180;
  if (x > pi)
    x -= 2 * pi;
  double c = 0, s = 0, term = 1;  // term = x^k / k!
  for (int k = 0; k < 40; ++k) {
    switch (k % 4) {
    case 0: c += term; break;
    case 1: s += term; break;
    case 2: c -= term; break;
    default: s -= term; break;
    }
    term *= x / (k + 1);
  }
  return {c, s};
}

struct hue_family {
  int entry;  // the normal entry; the bright one is entry + 8
  direction hue;
};

// In palette order, so that the first of equals is the lower index.
constexpr hue_family hue_families[6] = {
    {1, direction_of(40.0)},  {2, direction_of(136.0)}, {3, direction_of(102.9)},
    {4, direction_of(306.3)}, {5, direction_of(328.2)}, {6, direction_of(196.4)}};

// The palette entry that shows a colour best: 0 to 15 for a foreground,
// 0 to 7 for a background. An excluded colour (0 to 7) is never taken: a
// grey then takes the next grey in lightness, any other colour the next
// hue.
constexpr int nearest_entry(rgb c, bool foreground, int excluded = -1) {
  const lab color = to_lab(c);
  if (color.a * color.a + color.b * color.b < 12.0 * 12.0 || color.l < 20) {
    constexpr int fg_greys[] = {0, 7, 8, 15};
    constexpr int bg_greys[] = {0, 7};
    return foreground ? nearest_in_lightness(color.l, fg_greys, excluded)
                      : nearest_in_lightness(color.l, bg_greys, excluded);
  }
  // The nearest hue in angle is the one whose direction has the largest dot
  // product with the colour's.
  const hue_family *best = nullptr;
  double best_dot = 0;
  for (const hue_family &family : hue_families) {
    const double dot = color.a * family.hue.cos + color.b * family.hue.sin;
    if (family.entry != excluded && (best == nullptr || dot > best_dot)) {
      best = &family;
      best_dot = dot;
    }
  }
  if (!foreground)
    return best->entry;
  const int pair[] = {best->entry, best->entry + 8};
  return nearest_in_lightness(color.l, pair);
}

// The colour of an entry of the 256-colour palette.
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

// The palette entries of the 256 indices, worked out by the compiler. The
// first sixteen are the palette itself: bright on a foreground, plain on a
// background, where upper case would mean underline.
struct indexed_table {
  unsigned char fg[256];
  unsigned char bg[256];
};

constexpr indexed_table make_indexed_table() {
  indexed_table table{};
  for (int n = 0; n < 256; ++n) {
    const bool palette = n < 16;
    table.fg[n] = static_cast<unsigned char>(palette ? n : nearest_entry(indexed_color(n), true));
    table.bg[n] = static_cast<unsigned char>(palette ? n % 8 : nearest_entry(indexed_color(n), false));
  }
  return table;
}

constexpr indexed_table indexed = make_indexed_table();

static_assert(indexed.fg[30] == 6 && indexed.fg[196] == 9 && indexed.fg[231] == 15 &&
                  indexed.fg[244] == 8 && indexed.bg[235] == 0,
              "the nearest colours of the worked examples");

// The 256 colours of the palette in CIELAB, worked out by the compiler.
struct palette_lab_table {
  lab entry[256];
};

constexpr palette_lab_table make_palette_lab() {
  palette_lab_table table{};
  for (int n = 0; n < 256; ++n)
    table.entry[n] = to_lab(indexed_color(n));
  return table;
}

constexpr palette_lab_table palette_lab = make_palette_lab();

}  // namespace

int nearest_palette_index(unsigned r, unsigned g, unsigned b, unsigned first, unsigned last,
                          bool (*accept)(void *, unsigned), void *context) {
  const lab c = to_lab({static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)});
  int best = -1;
  double best_distance = 0;
  for (unsigned n = first; n <= last; ++n) {
    if (accept != nullptr && !accept(context, n))
      continue;
    const lab &e = palette_lab.entry[n];
    const double d = (c.l - e.l) * (c.l - e.l) + (c.a - e.a) * (c.a - e.a) +
                     (c.b - e.b) * (c.b - e.b);
    if (best < 0 || d < best_distance) {
      best = static_cast<int>(n);
      best_distance = d;
    }
  }
  return best;
}

void palette_rgb(unsigned index, unsigned &r, unsigned &g, unsigned &b) {
  const rgb c = indexed_color(static_cast<int>(index));
  r = static_cast<unsigned>(c.r);
  g = static_cast<unsigned>(c.g);
  b = static_cast<unsigned>(c.b);
}

int nearest_indexed_entry(unsigned index, bool foreground, int excluded) {
  const int entry = foreground ? indexed.fg[index] : indexed.bg[index];
  if (excluded < 0 || entry % 8 != excluded)
    return entry;
  return nearest_entry(indexed_color(static_cast<int>(index)), foreground, excluded);
}

int nearest_rgb_entry(unsigned r, unsigned g, unsigned b, bool foreground, int excluded) {
  return nearest_entry({static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)}, foreground,
                       excluded);
}

}  // namespace colors
