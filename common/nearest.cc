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

#include "common/color_space.h"

namespace colors {
namespace {

struct lightness_table {
  double l[16];
};

constexpr lightness_table make_lightness_table() {
  lightness_table table{};
  for (int entry = 0; entry < 16; ++entry)
    table.l[entry] = palette.color[entry].l;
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

struct hue_direction {
  int entry;  // the normal entry; the bright one is entry + 8
  plain_math::sine_cosine hue;
};

// In palette order, so that the first of equals is the lower index.
constexpr hue_direction hue_families[6] = {
    {1, plain_math::sin_cos_degrees(40.0)},  {2, plain_math::sin_cos_degrees(136.0)}, {3, plain_math::sin_cos_degrees(102.9)},
    {4, plain_math::sin_cos_degrees(306.3)}, {5, plain_math::sin_cos_degrees(328.2)}, {6, plain_math::sin_cos_degrees(196.4)}};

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
  const hue_direction *best = nullptr;
  double best_dot = 0;
  for (const hue_direction &family : hue_families) {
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
    const bool own = n < 16;
    table.fg[n] = static_cast<unsigned char>(own ? n : nearest_entry(indexed_color(n), true));
    table.bg[n] = static_cast<unsigned char>(own ? n % 8 : nearest_entry(indexed_color(n), false));
  }
  return table;
}

constexpr indexed_table indexed = make_indexed_table();

static_assert(indexed.fg[30] == 6 && indexed.fg[196] == 9 && indexed.fg[231] == 15 &&
                  indexed.fg[244] == 8 && indexed.bg[235] == 0,
              "the nearest colours of the worked examples");

}  // namespace

int nearest_palette_index(unsigned r, unsigned g, unsigned b, unsigned first, unsigned last,
                          bool (*accept)(void *, unsigned), void *context) {
  const lab c = to_lab({static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)});
  int best = -1;
  double best_distance = 0;
  for (unsigned n = first; n <= last; ++n) {
    if (accept != nullptr && !accept(context, n))
      continue;
    const lab &e = palette.color[n];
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
