// The colour model: attribute lists decoded into pairs, plain and nearest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "common/lscolors.h"
#include "common/model.h"
#include "common/text.h"

namespace {

using colors::color_pair;

std::string pair_text(color_pair pair) { return {pair.fg, pair.bg}; }

TEST(SgrToPair, DecodesAttributeLists) {
  const struct {
    const char *value;
    const char *pair;
  } cases[] = {
      {"01;34", "Ex"},  {"34;01", "Ex"}, {"00;34", "ex"},  {"01", "Xx"},
      {"04", "xX"},     {"1;4;37;41", "HB"}, {"40;33;01", "Da"},
      {"34;42", "ec"},  {"37;41", "hb"}, {"31;32", "cx"},  {"", "xx"},
      {"38;5;208", "xx"}, {"7;31", "bx"}, {"3x;31", "bx"}, {"48", "xx"},
      {"+31", "bx"},    {"-0;31", "bx"}, {"-31", "xx"},   {";;31;", "bx"},
      {"0000000000000000000000031", "bx"}, {"99999999999999999999999;32", "cx"},
      {" 31", "xx"},    {"31 ", "xx"},   {"+", "xx"},     {"1;1;47;4", "XH"},
      // An extended colour takes its parameters with it.
      {"38;5;30", "xx"}, {"38;5;1", "xx"}, {"38;2;255;1;4", "xx"}, {"1;38;5;208", "Xx"},
      {"38;5;30;34", "ex"}, {"38;7;31", "bx"}, {"48;5;4;31", "bx"}, {"48;5;1;4", "xX"},
      {"038;05;1", "xx"}, {"+38;+2;1;4;1;1", "Xx"}, {"38;2;1;4", "xx"}, {"38;5", "xx"},
      {"38", "xx"}, {"38;38;5;1;31", "bx"}, {"38;;1", "Xx"}, {"-38;5;1", "Xx"},
      {"90;101", "xx"},
      // As a terminal reads them: 0 ends all before it, 22 bold, 24
      // underline; 39 and 49 are the default colours.
      {"01;00;34", "ex"}, {"01;22;34", "ex"}, {"04;24;44", "xe"}, {"31;39", "xx"},
      {"00;34", "ex"}, {"41;49;01", "Xx"}, {"04;31;0;1", "Xx"}, {"22;1", "Xx"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(pair_text(colors::sgr_to_pair(c.value)), c.pair) << c.value;
}

// The colours and attributes that a pair cannot show, as --check names them.
TEST(SgrToPair, ReportsWhatThePairCannotShow) {
  const struct {
    const char *value;
    const char *color;
    const char *attribute;
  } cases[] = {
      {"01;34", "", ""},
      {"38;5;208", "38;5;208", ""},
      {"01;38;2;1;2;3;04", "38;2;1;2;3", ""},
      {"48;5;4;05", "48;5;4", "05"},
      {"91", "91", ""},
      {"38;5;208;31", "", ""},      // a later colour of the same side replaces it
      {"38;5;208;44", "38;5;208", ""},
      {"05;07", "", "05"},
      {"05;0;34", "", ""},           // 0 ends the blink
      {"38;5;256", "", ""},          // no colour at all
      {"7;38;5;1;39", "", "7"},
  };
  for (const auto &c : cases) {
    colors::sgr_losses losses;
    colors::sgr_to_pair(c.value, colors::extended_colors::ignored, &losses);
    EXPECT_EQ(losses.colors[0].empty() ? losses.colors[1] : losses.colors[0], c.color) << c.value;
    EXPECT_EQ(losses.attribute_count ? losses.attributes[0] : "", c.attribute) << c.value;
  }
}

// What -n makes of the colours LSCOLORS has no letter for.
TEST(SgrToPair, NearestColours) {
  const struct {
    const char *value;
    const char *pair;
  } cases[] = {
      // The worked examples.
      {"38;5;30", "gx"}, {"38;5;196", "Bx"}, {"38;5;16", "ax"}, {"38;5;231", "Hx"},
      {"38;5;244", "Ax"}, {"38;5;250", "hx"}, {"38;5;68", "Ex"}, {"38;2;129;161;193", "Ex"},
      {"90", "Ax"}, {"101", "xb"}, {"48;5;12", "xe"}, {"48;5;235", "xa"},
      {"38;2;0;0;0", "ax"}, {"01;38;5;30", "Gx"},
      // A later colour of the same side wins, brightness included.
      {"38;5;9;31", "bx"}, {"31;38;5;9", "Bx"}, {"97;30", "ax"}, {"44;107", "xh"},
      {"01;31;91", "Bx"}, {"91;04", "BX"}, {"48;5;9;04", "xB"},
      // The 16 bright colours in both forms.
      {"90;100", "Aa"}, {"91;101", "Bb"}, {"92;102", "Cc"}, {"93;103", "Dd"},
      {"94;104", "Ee"}, {"95;105", "Ff"}, {"96;106", "Gg"}, {"97;107", "Hh"},
      {"38;5;8;48;5;8", "Aa"}, {"38;5;15;48;5;15", "Hh"},
      // Different colours that fall on one letter: the mapped side takes its
      // next nearest, the front first.
      {"38;5;3;48;5;11", "Cd"}, {"33;48;5;11", "dc"}, {"93;43", "Cd"},
      // Corners of the cube, and greys.
      {"38;5;21", "ex"}, {"38;5;46", "Cx"}, {"38;5;51", "Gx"}, {"38;5;201", "Fx"},
      {"38;5;226", "Dx"}, {"38;5;232", "ax"}, {"38;5;255", "hx"}, {"48;5;255", "xh"},
      {"38;2;255;255;255", "Hx"}, {"38;2;128;128;128", "Ax"}, {"48;2;128;128;128", "xh"},
      {"38;2;255;0;0;48;2;0;0;255", "Be"},
      // Malformed extended colours change nothing.
      {"38;5;256", "xx"}, {"38;5;-1", "xx"}, {"38;5", "xx"}, {"38;2;1;2", "xx"},
      {"38;2;1;2;300", "xx"}, {"38;5;x;31", "bx"}, {"38;9;31", "bx"}, {"98;108", "xx"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(pair_text(colors::sgr_to_pair(c.value, colors::extended_colors::nearest)), c.pair)
        << c.value;
}

// -n never draws different colours as one letter in front and behind,
// which nobody could read; a pair given as one colour is kept, and told.
TEST(SgrToPair, NearestNeverPutsTheSameLetterInFrontAndBehind) {
  for (int fg = 0; fg < 256; ++fg)
    for (int bg = 0; bg < 256; ++bg) {
      const std::string value = "38;5;" + std::to_string(fg) + ";48;5;" + std::to_string(bg);
      colors::sgr_losses losses;
      const colors::color_pair pair =
          colors::sgr_to_pair(value, colors::extended_colors::nearest, &losses);
      EXPECT_EQ(losses.same_color, fg == bg) << value;
      if (fg != bg) {
        ASSERT_NE(colors::ascii_tolower(pair.fg), pair.bg) << value;
      }
    }
  for (const char *same : {"33;43", "01;33;43", "38;5;3;43", "93;103", "38;2;1;2;3;48;2;1;2;3"}) {
    colors::sgr_losses losses;
    colors::sgr_to_pair(same, colors::extended_colors::ignored, &losses);
    EXPECT_TRUE(losses.same_color) << same;
  }
  for (const char *different : {"33;44", "93;43", "38;5;11;43", "33", "43", "38;2;1;2;3;48;5;3"}) {
    colors::sgr_losses losses;
    colors::sgr_to_pair(different, colors::extended_colors::ignored, &losses);
    EXPECT_FALSE(losses.same_color) << different;
  }
}

// The rule for the nearest colour worked out with the maths library, as a
// check on the one the programs carry without it.
namespace reference {

struct lab {
  double l, a, b;
};

const int palette[16][3] = {{0, 0, 0},       {205, 0, 0},   {0, 205, 0},   {205, 205, 0},
                            {0, 0, 238},     {205, 0, 205}, {0, 205, 205}, {229, 229, 229},
                            {127, 127, 127}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                            {92, 92, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

lab to_lab(int r8, int g8, int b8) {
  const auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const double r = linear(r8), g = linear(g8), b = linear(b8);
  const auto f = [](double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
  };
  const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
  const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
  const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

int nearest_in_l(double l, std::initializer_list<int> entries) {
  int best = -1;
  for (const int e : entries)
    if (best < 0 || std::fabs(l - to_lab(palette[e][0], palette[e][1], palette[e][2]).l) <
                        std::fabs(l - to_lab(palette[best][0], palette[best][1], palette[best][2]).l))
      best = e;
  return best;
}

// The letter of the pair the colour takes on the given side.
char letter(int r, int g, int b, bool fg) {
  const lab c = to_lab(r, g, b);
  int entry;
  if (std::hypot(c.a, c.b) < 12 || c.l < 20) {
    entry = fg ? nearest_in_l(c.l, {0, 7, 8, 15}) : nearest_in_l(c.l, {0, 7});
  } else {
    const double hue = std::atan2(c.b, c.a) * 180 / M_PI;
    const double family_hue[7] = {0, 40.0, 136.0, 102.9, 306.3, 328.2, 196.4};
    int family = 1;
    double best = 1e9;
    for (int i = 1; i <= 6; ++i) {
      double d = std::fmod(std::fabs(hue - family_hue[i]), 360.0);
      d = std::min(d, 360 - d);
      if (d < best) {
        best = d;
        family = i;
      }
    }
    entry = fg ? nearest_in_l(c.l, {family, family + 8}) : family;
  }
  const char base = static_cast<char>('a' + entry % 8);
  return fg && entry >= 8 ? colors::ascii_toupper(base) : base;
}

}  // namespace reference

TEST(SgrToPair, NearestAgreesWithTheMathsLibrary) {
  const int levels[6] = {0, 95, 135, 175, 215, 255};
  for (int n = 16; n < 256; ++n) {
    const int grey = 8 + 10 * (n - 232);
    const int r = n < 232 ? levels[(n - 16) / 36] : grey;
    const int g = n < 232 ? levels[(n - 16) / 6 % 6] : grey;
    const int b = n < 232 ? levels[(n - 16) % 6] : grey;
    const std::string index = std::to_string(n);
    const color_pair pair = colors::sgr_to_pair("38;5;" + index + ";48;5;" + index,
                                                colors::extended_colors::nearest);
    const std::string expected{reference::letter(r, g, b, true),
                               reference::letter(r, g, b, false)};
    EXPECT_EQ(pair_text(pair), expected) << n;
  }
  for (int r = 0; r < 256; r += 5)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 17) {
        const std::string rgb =
            std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b);
        const color_pair pair = colors::sgr_to_pair("38;2;" + rgb + ";48;2;" + rgb,
                                                    colors::extended_colors::nearest);
        const std::string expected{reference::letter(r, g, b, true),
                                   reference::letter(r, g, b, false)};
        ASSERT_EQ(pair_text(pair), expected) << rgb;
      }
}

}  // namespace
