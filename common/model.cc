// Decoding of attribute lists into LSCOLORS pairs, and the nearest of the
// eight LSCOLORS colours to any colour of a 256-colour or 24-bit terminal.
#include "colors.h"

namespace colors {
namespace {

// --- Nearest colours --------------------------------------------------------
//
// Decided in CIELAB, from sRGB with the D65 white, against xterm's default
// palette. A grey (little chroma, or dark) takes the nearest grey entry by
// lightness; any other colour keeps its hue: it takes the hue family whose
// normal entry's hue is nearest, then the normal or bright entry of that
// family, whichever is nearer in lightness. Everything is computed without
// the maths library, which would be one more library to load at every
// start: roots by Newton's method, angles compared by dot products.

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
// lightness; the lower on a tie.
template <std::size_t count>
constexpr int nearest_in_lightness(double l, const int (&entries)[count]) {
  int best = entries[0];
  for (const int entry : entries)
    if (distance(l, palette_lightness.l[entry]) < distance(l, palette_lightness.l[best]))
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
// 0 to 7 for a background.
constexpr int nearest_entry(rgb c, bool foreground) {
  const lab color = to_lab(c);
  if (color.a * color.a + color.b * color.b < 12.0 * 12.0 || color.l < 20) {
    constexpr int fg_greys[] = {0, 7, 8, 15};
    constexpr int bg_greys[] = {0, 7};
    return foreground ? nearest_in_lightness(color.l, fg_greys)
                      : nearest_in_lightness(color.l, bg_greys);
  }
  // The nearest hue in angle is the one whose direction has the largest dot
  // product with the colour's.
  const hue_family *best = &hue_families[0];
  double best_dot = color.a * best->hue.cos + color.b * best->hue.sin;
  for (const hue_family &family : hue_families) {
    const double dot = color.a * family.hue.cos + color.b * family.hue.sin;
    if (dot > best_dot) {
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

// --- Attribute lists ----------------------------------------------------------

// A token that is not a whole number, or is negative.
constexpr unsigned not_number = 100000;
// Past this only the digits still matter.
constexpr unsigned largest_kept = 1000;

// Reads the token at p, up to the next ";" or the end, as a decimal number
// with an optional sign; p is left after the ";".
struct tokens {
  const char *p;
  const char *end;
  bool more;
  const char *start = nullptr;  // of the token last read

  unsigned next() {
    start = p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
      negative = *p++ == '-';
    unsigned n = p == end || *p == ';' ? not_number : 0;
    for (; p != end && *p != ';'; ++p) {
      const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
      n = digit > 9 || n >= not_number ? not_number
          : n > largest_kept          ? n
                                      : n * 10 + digit;
    }
    more = p != end;
    if (more)
      ++p;  // the ";"
    return negative && n != 0 ? not_number : n;
  }
  // The text from from to the end of the token last read.
  std::string_view text_since(const char *from) const {
    return {from, static_cast<std::size_t>((more ? p - 1 : p) - from)};
  }
};

struct decoded {
  color_pair pair{'x', 'x'};
  bool bold = false;
  bool underline = false;
  bool bright = false;  // the foreground colour is a bright one
  // The extended colour that each side shows, and the first attribute with
  // no letter: what the pair cannot show.
  std::string_view fg_lost, bg_lost, attribute_lost;

  void set_fg(int color, bool is_bright) {
    pair.fg = static_cast<char>('a' + color);
    bright = is_bright;
    fg_lost = {};
  }
  void set_bg(int color) {
    pair.bg = static_cast<char>('a' + color);
    bg_lost = {};
  }
  void reset() { *this = decoded{}; }
};

// 38 or 48 and its parameters: ";5;N" for an entry of the 256-colour
// palette, ";2;R;G;B" for a colour itself. Returns the first token after
// them that is not one of them, or not_number when there is none.
unsigned take_extended_color(tokens &in, bool foreground, extended_colors extended,
                             decoded &state) {
  const char *const begin = in.start;
  if (!in.more)
    return not_number;
  const unsigned form = in.next();
  if (form != 5 && form != 2)
    return form;
  unsigned parameters[3] = {not_number, not_number, not_number};
  const int wanted = form == 5 ? 1 : 3;
  int present = 0;
  for (; present < wanted && in.more; ++present)
    parameters[present] = in.next();
  const bool valid = present == wanted && parameters[0] <= 255 &&
                     (form == 5 || (parameters[1] <= 255 && parameters[2] <= 255));
  if (valid) {
    if (extended == extended_colors::nearest) {
      const int index = static_cast<int>(parameters[0]);
      const int entry =
          form == 5 ? (foreground ? indexed.fg[index] : indexed.bg[index])
                    : nearest_entry({index, static_cast<int>(parameters[1]),
                                     static_cast<int>(parameters[2])},
                                    foreground);
      if (foreground)
        state.set_fg(entry % 8, entry >= 8);
      else
        state.set_bg(entry % 8);
    }
    (foreground ? state.fg_lost : state.bg_lost) = in.text_since(begin);
  }
  return in.more ? in.next() : not_number;
}

// The attributes that change how a name looks and that LSCOLORS has no
// letter for: faint, italic, blink, reverse, concealed, crossed out, double
// underline, framed, encircled and overlined.
constexpr bool has_no_letter(unsigned n) {
  return (n >= 2 && n <= 9 && n != 4) || n == 21 || (n >= 51 && n <= 53);
}

}  // namespace

// Each ";"-separated token is a decimal number with an optional sign;
// negative numbers and numbers that stand for nothing do nothing.
color_pair sgr_to_pair(std::string_view value, extended_colors extended, sgr_losses *losses) {
  decoded state;
  tokens in{value.data(), value.data() + value.size(), true};
  const bool nearest = extended == extended_colors::nearest;
  unsigned n = in.next();
  for (;;) {
    // An extended colour hands back the token after its parameters, which
    // may start another.
    if (n == 38 || n == 48) {
      n = take_extended_color(in, n == 38, extended, state);
      if (n != not_number)
        continue;
    } else if (n == 0) {
      state.reset();
    } else if (n == 1) {
      state.bold = true;
    } else if (n == 4) {
      state.underline = true;
    } else if (n == 22) {
      state.bold = false;
    } else if (n == 24) {
      state.underline = false;
    } else if (n - 30 <= 7) {
      state.set_fg(static_cast<int>(n - 30), false);
    } else if (n == 39) {
      state.pair.fg = 'x';
      state.bright = false;
      state.fg_lost = {};
    } else if (n - 40 <= 7) {
      state.set_bg(static_cast<int>(n - 40));
    } else if (n == 49) {
      state.pair.bg = 'x';
      state.bg_lost = {};
    } else if (n - 90 <= 7 || n - 100 <= 7) {
      const bool foreground = n < 100;
      if (nearest && foreground)
        state.set_fg(static_cast<int>(n - 90), true);
      else if (nearest)
        state.set_bg(static_cast<int>(n - 100));
      (foreground ? state.fg_lost : state.bg_lost) = in.text_since(in.start);
    } else if (has_no_letter(n) && state.attribute_lost.empty()) {
      state.attribute_lost = in.text_since(in.start);
    }
    if (!in.more)
      break;
    n = in.next();
  }
  color_pair pair = state.pair;
  if (state.bold || state.bright)
    pair.fg = ascii_toupper(pair.fg);
  if (state.underline)
    pair.bg = ascii_toupper(pair.bg);
  if (losses != nullptr)
    *losses = {state.fg_lost.empty() ? state.bg_lost : state.fg_lost, state.attribute_lost};
  return pair;
}

}  // namespace colors
