// The colour model: attribute decoding and both conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "common/lscolors.h"
#include "common/model.h"
#include "common/text.h"
#include "colorconv/convert.h"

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

std::string to_ls_colors(const std::string &lscolors) {
  return std::string(colors::lscolors_to_ls_colors(colors::read_lscolors(lscolors).letters).view());
}

TEST(Conversions, WorkedExampleBothWays) {
  const std::string lscolors = "Exfxcxdxbxegedabagacad";
  const std::string ls_colors =
      "di=01;34:ln=35:so=32:pi=33:ex=31:bd=34;46:cd=34;43:su=30;41:sg=30;46:"
      "tw=30;42:ow=30;43:st=01;34:";
  EXPECT_EQ(to_ls_colors(lscolors), ls_colors);
  EXPECT_EQ(colors::ls_colors_to_lscolors(ls_colors).view(), lscolors);
}

TEST(Conversions, LscolorsToLsColors) {
  const std::string x20(20, 'x');
  const std::string rest = "ln=39;49:so=39;49:pi=39;49:ex=39;49:bd=39;49:cd=39;49:su=39;49:"
                           "sg=39;49:tw=39;49:ow=39;49:";
  const std::string bsd_rest =
      "ln=35:so=32:pi=33:ex=31:bd=34;46:cd=34;43:su=30;41:sg=30;46:tw=30;42:ow=30;43:";
  const struct {
    std::string lscolors;
    std::string ls_colors;
  } cases[] = {
      // x as the default colours, so that GNU ls uses none of its own.
      {std::string(22, 'x'), "di=39;49:" + rest},
      // 00 only where no 01 or 04 comes before it, as it would reset them.
      {"Xb" + x20, "di=01;41:" + rest},
      {"xB" + x20, "di=04;41:" + rest},
      {"xX" + x20, "di=04:" + rest},
      {"Xx" + x20, "di=01:" + rest},
      {"XX" + x20, "di=01;04:" + rest},
      {"xb" + x20, "di=00;41:" + rest},
      {"EB" + x20, "di=01;04;34;41:" + rest},
      // Short values take BSD ls's own letters for what they do not reach.
      {"", "di=34:" + bsd_rest},
      {"Gx", "di=01;36:" + bsd_rest},
      {"Gxa", "di=01;36:ln=30:" + bsd_rest.substr(6)},
      // The older digits for a-h.
      {"0x1xxxxxxxxxxxxxxxxxx7", "di=30:ln=31:" + rest.substr(9, rest.size() - 18) + "ow=00;47:"},
      {std::string(22, 'x') + "Ex", "di=39;49:" + rest},
  };
  // BSD ls draws a sticky directory that others cannot write as a
  // directory, where GNU ls has a colour of its own for it.
  for (const auto &c : cases) {
    const std::string di = c.ls_colors.substr(3, c.ls_colors.find(':') - 3);
    EXPECT_EQ(to_ls_colors(c.lscolors), c.ls_colors + "st=" + di + ":") << c.lscolors;
  }
}

// What BSD ls reads as a letter, and the first byte it would not.
TEST(Conversions, ReadsLscolorsAsBsdLsDoes) {
  const struct {
    std::string value;
    std::size_t bad_position;
    char bad_byte;
    bool digits;
    std::size_t extra;
    bool half_pair;
  } cases[] = {
      {"Exfxcxdxbxegedabagacad", 0, 0, false, 0, false},
      {"Exfxcxdxbxegedabagacaz", 22, 'z', false, 0, false},
      {"0x1x", 0, 0, true, 0, false},
      {"8x", 1, '8', false, 0, false},
      {"Ex\xff", 3, '\xff', false, 0, true},
      {"ExE", 0, 0, false, 0, true},
      {"Ex" + std::string(22, 'x'), 0, 0, false, 0, false},
      {"Ex" + std::string(23, 'x'), 0, 0, false, 1, false},
      {"ex ", 3, ' ', false, 0, true},
  };
  for (const auto &c : cases) {
    const colors::lscolors_reading got = colors::read_lscolors(c.value);
    EXPECT_EQ(got.bad_position, c.bad_position) << c.value;
    EXPECT_EQ(got.bad_byte, c.bad_position ? c.bad_byte : 0) << c.value;
    EXPECT_EQ(got.digits, c.digits) << c.value;
    EXPECT_EQ(got.extra, c.extra) << c.value;
    EXPECT_EQ(got.half_pair, c.half_pair) << c.value;
  }
}

TEST(Conversions, LsColorsToLscolors) {
  const std::string x20(20, 'x');
  const struct {
    const char *ls_colors;
    std::string lscolors;
  } cases[] = {
      {"di=01;34:ln=01;36:ex=01;32:*.tar=01;31", "ExGxxxxxCxxxxxxxxxxxxx"},
      {"ow=34;42", x20 + "ec"},
      {"di=01;34:di=32", "cx" + x20},
      {"no=00:fi=00", std::string(22, 'x')},
      {"ab=cd", std::string(22, 'x')},
      {"", std::string(22, 'x')},
      {"::di=34::", "ex" + x20},
      // Only an exact, case-sensitive key followed by "=" counts.
      {"DI=31:dix=1:di:di=34x: di=31", std::string(22, 'x')},
      {"di=34:di=", std::string(22, 'x')},
      {"di=   34 trailing", "ex" + x20},
      {"di=01;34\r", "Ex" + x20},
      {"di=0000000000000000000000001;34", "Ex" + x20},
      {"*di=31:.di=31", std::string(22, 'x')},
  };
  for (const auto &c : cases)
    EXPECT_EQ(colors::ls_colors_to_lscolors(c.ls_colors).view(), c.lscolors)
        << c.ls_colors;
}

TEST(Conversions, EveryPairAtEveryPositionRoundTrips) {
  const std::string alphabet = "abcdefghABCDEFGHxX";
  for (std::size_t position = 0; position < colors::slot_count; ++position)
    for (const char fg : alphabet)
      for (const char bg : alphabet) {
        std::string lscolors(colors::default_lscolors);
        lscolors[2 * position] = fg;
        lscolors[2 * position + 1] = bg;
        const std::string ls_colors = to_ls_colors(lscolors);
        ASSERT_EQ(colors::ls_colors_to_lscolors(ls_colors).view(), lscolors)
            << ls_colors;
      }
}

}  // namespace

namespace {

// macOS's ls, from its public source (file_cmds, ls/print.c, parsecolors
// and printcolor), as no macOS ls runs here: an upper-case letter on
// either side is bold, X is the default colour, nothing is underlined.
TEST(Conversions, MacosReadsLettersAsItsSourceDoes) {
  using colors::bsd_ls;
  const struct {
    const char *pair;
    int fg, bg;
    bool bold;
    const char *di;  // what the conversion writes for it
  } cases[] = {
      {"ex", 4, -1, false, "34"},
      {"Ex", 4, -1, true, "01;34"},
      {"xB", -1, 1, true, "01;41"},
      {"eB", 4, 1, true, "01;34;41"},
      {"EB", 4, 1, true, "01;34;41"},
      {"Xx", -1, -1, false, "39;49"},
      {"xX", -1, -1, false, "39;49"},
      {"Xb", -1, 1, false, "00;41"},
      {"eX", 4, -1, false, "34"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pair);
    const colors::pair_look look = colors::look_of_pair({c.pair[0], c.pair[1]}, bsd_ls::macos);
    EXPECT_EQ(look.fg, c.fg);
    EXPECT_EQ(look.bg, c.bg);
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_FALSE(look.underline);
    colors::lscolors_text letters;
    letters.set(0, {c.pair[0], c.pair[1]});
    const std::string ls_colors(colors::lscolors_to_ls_colors(letters, bsd_ls::macos).view());
    EXPECT_EQ(ls_colors.substr(0, ls_colors.find(':')), std::string("di=") + c.di);
  }
  // The twelfth pair, read by macOS's ls alone.
  const colors::lscolors_reading manual = colors::read_lscolors("exfxcxdxbxegedabagacadah");
  EXPECT_TRUE(manual.dataless_given);
  EXPECT_EQ(manual.extra, 0u);
  EXPECT_EQ(std::string({manual.dataless.fg, manual.dataless.bg}), "ah");
  const colors::lscolors_reading short_value = colors::read_lscolors("Ex");
  EXPECT_FALSE(short_value.dataless_given);
  EXPECT_EQ(std::string({short_value.dataless.fg, short_value.dataless.bg}), "ah");
}

// What macOS's ls cannot draw is told, and bold goes to the side that has
// a colour.
TEST(Conversions, LsColorsToMacosLetters) {
  const std::string x20(20, 'x');
  const struct {
    const char *ls_colors;
    const char *pair;
    std::size_t unshown;
  } cases[] = {
      {"di=01;34", "Ex", 0},    {"di=01;41", "xB", 0},    {"di=01;34;41", "Eb", 0},
      {"di=04;34", "ex", 1},    {"di=01", "xx", 1},       {"di=01;04;34;41", "Eb", 1},
      {"di=00;41", "xb", 0},    {"di=39;49", "xx", 0},    {"di=38;5;12", "xx", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ls_colors);
    colors::lscolors_notes notes;
    const colors::lscolors_text letters = colors::ls_colors_to_lscolors(
        c.ls_colors, colors::extended_colors::ignored, &notes, colors::bsd_ls::macos);
    EXPECT_EQ(letters.view(), c.pair + x20);
    EXPECT_EQ(notes.unshown, c.unshown);
  }
  // Every pair macOS's ls draws comes back drawn the same.
  const std::string alphabet = "abcdefghABCDEFGHxX";
  for (const char fg : alphabet)
    for (const char bg : alphabet) {
      colors::lscolors_text letters;
      letters.set(4, {fg, bg});
      const std::string ls_colors(
          colors::lscolors_to_ls_colors(letters, colors::bsd_ls::macos).view());
      colors::lscolors_notes notes;
      const colors::lscolors_text back = colors::ls_colors_to_lscolors(
          ls_colors, colors::extended_colors::ignored, &notes, colors::bsd_ls::macos);
      ASSERT_TRUE(colors::look_of_pair({back.letters[8], back.letters[9]}, colors::bsd_ls::macos) ==
                  colors::look_of_pair({fg, bg}, colors::bsd_ls::macos))
          << fg << bg << " " << ls_colors;
      ASSERT_EQ(notes.unshown, 0u) << fg << bg;
    }
}

}  // namespace
