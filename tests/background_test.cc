// Colours that read on the terminal's background, judged by WCAG 2's
// contrast ratio and CIELAB's hue: over seeded random colours and the
// sample themes, at every depth; and the answers a terminal gives.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "colorenv/terminal_background.h"
#include "common/background.h"
#include "common/ciede2000.h"
#include "common/depth.h"

namespace {

using colors::color_depth;

std::string mapped(const std::string &value, color_depth depth, const colors::background &bg) {
  colors::text_buffer out;
  colors::map_value_to_depth(value, depth, out, &bg);
  return std::string(out.view());
}

// The front colour of a mapped list alone: 38;2;R;G;B, 38;5;N, a code, or
// bold and a code at 8.
double front_luminance(const std::string &value) {
  std::vector<int> n;
  std::stringstream in(value);
  for (std::string token; std::getline(in, token, ';');)
    n.push_back(std::stoi(token));
  double y = -1;
  bool bold = false;
  for (std::size_t i = 0; i < n.size(); ++i) {
    if (n[i] == 38 && n[i + 1] == 2) {
      y = colors::luminance_of({n[i + 2], n[i + 3], n[i + 4]});
      i += 4;
    } else if (n[i] == 38 && n[i + 1] == 5) {
      y = colors::palette.luminance[n[i + 2]];
      i += 2;
    } else if (n[i] == 1) {
      bold = true;
    } else if (n[i] >= 30 && n[i] <= 37) {
      y = colors::palette.luminance[n[i] - 30 + (bold ? 8 : 0)];
    } else if (n[i] >= 90 && n[i] <= 97) {
      y = colors::palette.luminance[n[i] - 90 + 8];
    }
  }
  return y;
}

double hue_gap(const colors::lab &a, const colors::lab &b) {
  const double d = std::fabs(colors::hue_of(a) - colors::hue_of(b));
  return d > 180 ? 360 - d : d;
}

std::vector<colors::rgb> random_colours(unsigned seed, std::size_t count) {
  std::mt19937 random(seed);
  std::vector<colors::rgb> colours;
  for (std::size_t i = 0; i < count; ++i)
    colours.push_back({static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                       static_cast<int>(random() % 256)});
  return colours;
}

// The 24-bit colours of the sample themes.
std::vector<colors::rgb> theme_colours() {
  std::vector<colors::rgb> colours;
  for (const char *name : {"colors.db", "theme256.db"}) {
    std::ifstream in(std::string(COLORS_SOURCE_DIR) + "/examples/" + name);
    for (std::string line; std::getline(in, line);)
      for (std::size_t at = line.find("38;2;"); at != std::string::npos;
           at = line.find("38;2;", at + 1)) {
        int r = 0, g = 0, b = 0;
        if (std::sscanf(line.c_str() + at, "38;2;%d;%d;%d", &r, &g, &b) == 3)
          colours.push_back({r, g, b});
      }
  }
  for (int n = 16; n < 256; ++n)
    colours.push_back(colors::indexed_color(n));
  return colours;
}

// After light, no front colour with a known value reads under 3:1 on
// white, after dark none on black; the hue stays within a few degrees
// where the colour keeps some chroma; colours that read already are
// written as they were.
TEST(Background, MovedColoursReadAndKeepTheirHue) {
  std::vector<colors::rgb> colours = random_colours(20240519, 5000);
  const std::vector<colors::rgb> themes = theme_colours();
  colours.insert(colours.end(), themes.begin(), themes.end());
  for (const colors::background &bg : {colors::dark_background, colors::light_background}) {
    SCOPED_TRACE(bg.light ? "light" : "dark");
    std::size_t moved = 0;
    for (const colors::rgb &c : colours) {
      const std::string value =
          "38;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
      const bool reads = colors::readable_on(colors::luminance_of(c), bg);
      const std::string at24 = mapped(value, color_depth::direct, bg);
      SCOPED_TRACE(value + " -> " + at24);
      EXPECT_GE(colors::contrast_ratio(front_luminance(at24), bg.luminance), 3.0);
      if (reads) {
        EXPECT_EQ(at24, value);
        continue;
      }
      ++moved;
      colors::rgb after{};
      ASSERT_EQ(std::sscanf(at24.c_str(), "38;2;%d;%d;%d", &after.r, &after.g, &after.b), 3);
      const colors::lab before_lab = colors::to_lab(c), after_lab = colors::to_lab(after);
      if (colors::chroma_of(before_lab) >= 10 && colors::chroma_of(after_lab) >= 10) {
        EXPECT_LE(hue_gap(before_lab, after_lab), 5.0);
      }
      // At 256, the palette entry it takes reads too.
      EXPECT_GE(colors::contrast_ratio(front_luminance(mapped(value, color_depth::indexed, bg)),
                                       bg.luminance),
                3.0);
    }
    EXPECT_GT(moved, 500u);
  }
}

// 0-15 are the terminal's, themed for its background; entries with a
// background of their own keep the pair rule; at 16 and 8 the pick reads.
TEST(Background, LeavesTheTerminalsOwnColoursAndPairs) {
  for (const colors::background &bg : {colors::dark_background, colors::light_background})
    for (const color_depth depth : {color_depth::direct, color_depth::indexed,
                                    color_depth::sixteen, color_depth::eight})
      for (const std::string value : {"33", "01;97", "38;5;11", "38;2;255;255;0;48;5;230",
                                      "38;5;16;48;5;16"}) {
        colors::text_buffer plain;
        colors::map_value_to_depth(value, depth, plain);
        EXPECT_EQ(mapped(value, depth, bg), std::string(plain.view())) << value;
      }
  const struct {
    const char *value;
    const colors::background &bg;
    const char *at24, *at256, *at16, *at8;
  } cases[] = {
      {"38;2;255;255;0", colors::light_background, "38;2;153;153;0", "38;5;100", "90", "01;30"},
      {"38;5;226", colors::light_background, "38;2;153;153;0", "38;5;100", "90", "01;30"},
      {"38;2;181;118;249", colors::light_background, "38;2;181;118;249", "38;5;135", "94", "01;34"},
      {"38;2;58;60;78", colors::dark_background, "38;2;87;88;108", "38;5;60", "90", "01;30"},
      {"38;2;40;40;40", colors::light_background, "38;2;40;40;40", "38;5;235", "30", "30"},
      {"01;38;5;230", colors::light_background, "01;38;2;150;150;114", "01;38;5;101", "01;90",
       "01;30"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(mapped(c.value, color_depth::direct, c.bg), c.at24);
    EXPECT_EQ(mapped(c.value, color_depth::indexed, c.bg), c.at256);
    EXPECT_EQ(mapped(c.value, color_depth::sixteen, c.bg), c.at16);
    EXPECT_EQ(mapped(c.value, color_depth::eight, c.bg), c.at8);
  }
}

TEST(Background, ReadsTheTerminalsAnswers) {
  const struct {
    std::string reply;
    bool found;
    colors::rgb color;
  } replies[] = {
      {"\033]11;rgb:ffff/ffff/ffff\033\\\033[?62;22c", true, {255, 255, 255}},
      {"\033]11;rgb:0000/0000/0000\a", true, {0, 0, 0}},
      {"\033]11;rgb:fdfd/f6f6/e3e3\033\\", true, {253, 246, 227}},
      {"\033]11;rgb:fd/f6/e3\a", true, {253, 246, 227}},
      {"\033]11;rgb:f/8/0\a", true, {255, 136, 0}},
      // Keys typed before it, and the device attributes alone.
      {"ab\033]11;rgb:1e1e/1e1e/2e2e\033\\", true, {30, 30, 46}},
      {"\033[?62;22c", false, {}},
      {"\033]11;rgb:ffff/ffff\a", false, {}},
      {"\033]11;rgb:ffff/ffff/ffff", false, {}},
      {"\033]11;rgba:ffff/ffff/ffff/ffff\a", false, {}},
  };
  for (const auto &r : replies) {
    SCOPED_TRACE(testing::PrintToString(r.reply));
    colors::rgb got{-1, -1, -1};
    EXPECT_EQ(colors::color_of_reply(r.reply, got), r.found);
    if (r.found) {
      EXPECT_EQ(got.r, r.color.r);
      EXPECT_EQ(got.g, r.color.g);
      EXPECT_EQ(got.b, r.color.b);
    }
  }
  const struct {
    const char *value;
    bool found;
    bool light;
  } fields[] = {
      {"15;0", true, false},     {"0;15", true, true},    {"0;default;15", true, true},
      {"7;0", true, false},      {"0;7", true, true},     {"default;default", false, false},
      {"", false, false},        {"0;16", false, false},  {"12", true, false},
  };
  for (const auto &f : fields) {
    SCOPED_TRACE(f.value);
    colors::rgb got{};
    EXPECT_EQ(colors::color_of_colorfgbg(f.value, got), f.found);
    if (f.found) {
      EXPECT_EQ(colors::background_of(got).light, f.light);
    }
  }
  // No terminal asked where TERM says there is none worth asking.
  for (const char *term : {static_cast<const char *>(nullptr), "", "dumb", "linux"}) {
    const colors::background bg = colors::automatic_background(term, "0;15");
    EXPECT_TRUE(bg.light);
  }
}

}  // namespace
