// The depths' rules judged by published measures: CIEDE2000 against
// Sharma, Wu and Dalal's own pairs, the picks of the colours that the old
// rules drew wrongly, and the figures the rules must reach over random
// colours of several seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/ciede2000.h"
#include "common/depth.h"
#include "common/depth_picks.h"

namespace {

using colors::color_depth;

std::string mapped(const std::string &value, color_depth depth) {
  colors::text_buffer out;
  colors::map_value_to_depth(value, depth, out);
  return std::string(out.view());
}

// Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula" (2005),
// table 1: pairs that try each term, the hue's wrap-around included.
TEST(DepthPicks, Ciede2000GivesThePublishedDifferences) {
  const struct {
    colors::lab x, y;
    double difference;
  } pairs[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
      {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
      {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const auto &p : pairs) {
    EXPECT_NEAR(colors::ciede2000(p.x, p.y), p.difference, 1e-4) << p.difference;
    EXPECT_NEAR(colors::ciede2000(p.y, p.x), p.difference, 1e-4) << p.difference;
  }
}

// The colours the old rules drew wrongly, with what each depth must give.
TEST(DepthPicks, ColoursPeopleUseMapAsTheyRead) {
  const struct {
    const char *why, *value, *at256, *at16, *at8;
  } cases[] = {
      {"a dim grey is dark grey, never black on a dark terminal", "38;2;58;60;78", "38;5;237",
       "90", "01;30"},
      {"greys either side of the grey chroma take one code", "38;2;76;86;106", "38;5;60", "90",
       "01;30"},
      {"", "38;2;67;76;94", "38;5;239", "90", "01;30"},
      {"an orange is yellow, not the red of errors", "38;2;255;184;108", "38;5;215", "33", "33"},
      {"a pastel is light grey, not bright red", "38;2;255;215;215", "38;5;224", "37", "37"},
      {"a dark saturated blue stays blue", "38;2;0;0;135", "38;5;18", "34", "34"},
      {"a dark cyan is not black in front", "38;2;7;54;66", "38;5;236", "34", "34"},
      {"a saturated red stays bright, not dark red", "38;2;251;73;52", "38;5;196", "91",
       "01;31"},
      {"a light grey behind stays light at 8", "48;5;248", "48;5;248", "100", "47"},
      {"", "48;2;170;170;170", "48;5;248", "100", "47"},
      {"blue on blue keeps its hue, apart", "38;5;33;48;5;27", "38;5;33;48;5;27", "34;104",
       "01;34;44"},
      {"bold is written once", "01;38;5;12", "01;38;5;12", "01;94", "01;34"},
      {"", "38;5;12;01", "38;5;12;01", "94;01", "34;01"},
      {"nearly black is black", "38;2;20;20;20", "38;5;233", "30", "30"},
      {"with a background of its own, black is there to take", "38;2;30;30;30;48;5;226",
       "38;5;234;48;5;226", "30;103", "30;43"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.value) + ": " + c.why);
    EXPECT_EQ(mapped(c.value, color_depth::indexed), c.at256);
    EXPECT_EQ(mapped(c.value, color_depth::sixteen), c.at16);
    EXPECT_EQ(mapped(c.value, color_depth::eight), c.at8);
  }
}

struct rgb_sample {
  int r, g, b;
};

std::vector<rgb_sample> random_colours(unsigned seed, std::size_t count) {
  std::mt19937 random(seed);
  std::vector<rgb_sample> colours;
  for (std::size_t i = 0; i < count; ++i)
    colours.push_back({static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                       static_cast<int>(random() % 256)});
  return colours;
}

// The palette entry a mapped front colour shows: 38;5;N, 30-37, 90-97, or
// 01;30-37 at 8.
int shown_entry(const std::string &value) {
  if (value.rfind("38;5;", 0) == 0)
    return std::stoi(value.substr(5));
  const bool bold = value.rfind("01;", 0) == 0;
  const int n = std::stoi(bold ? value.substr(3) : value);
  return n >= 90 ? n - 90 + 8 : n - 30 + (bold ? 8 : 0);
}

std::string front(const rgb_sample &c) {
  return "38;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
}

// At 16 and 8, over random colours of several seeds: a mean difference of
// at most 14.5, the hue family kept for at least 82%, and a worst of at
// most 34 but for the colours whose nearest is black, which a lone front
// colour no longer takes.
TEST(DepthPicks, SixteenColoursKeepColoursNearOverEverySeed) {
  for (const unsigned seed : {20240519u, 1u, 2u}) {
    SCOPED_TRACE(seed);
    const std::vector<rgb_sample> colours = random_colours(seed, 2000);
    double sum = 0, worst = 0;
    std::size_t kept = 0;
    for (const rgb_sample &c : colours) {
      const colors::lab color = colors::to_lab({c.r, c.g, c.b});
      const int entry = shown_entry(mapped(front(c), color_depth::sixteen));
      ASSERT_EQ(entry, shown_entry(mapped(front(c), color_depth::eight))) << front(c);
      const double d = colors::ciede2000(color, colors::palette.color[entry]);
      sum += d;
      kept += colors::family_of(color) == colors::family_of_entry(entry) ? 1 : 0;
      int nearest = 0;
      for (int n = 1; n < 16; ++n)
        if (colors::ciede2000(color, colors::palette.color[n]) <
            colors::ciede2000(color, colors::palette.color[nearest]))
          nearest = n;
      if (nearest != 0)
        worst = std::max(worst, d);
      if (color.l >= colors::black_lightness) {
        EXPECT_NE(entry, 0) << front(c);
      }
    }
    EXPECT_LE(sum / colours.size(), 14.5);
    EXPECT_GE(static_cast<double>(kept) / colours.size(), 0.82);
    EXPECT_LE(worst, 34);
  }
}

// At 256: the nearest of 16-255 by CIEDE2000 for at least 95%, the mean
// within 0.2 of the best; and 16-255 map to themselves.
TEST(DepthPicks, TwoFiftySixTakesTheNearestOfTheCubeAndGreys) {
  const std::vector<rgb_sample> colours = random_colours(20240519u, 600);
  double sum = 0, best_sum = 0;
  std::size_t nearest = 0;
  for (const rgb_sample &c : colours) {
    const colors::lab color = colors::to_lab({c.r, c.g, c.b});
    const int entry = shown_entry(mapped(front(c), color_depth::indexed));
    ASSERT_GE(entry, 16);
    int best = 16;
    for (int n = 17; n < 256; ++n)
      if (colors::ciede2000(color, colors::palette.color[n]) <
          colors::ciede2000(color, colors::palette.color[best]))
        best = n;
    sum += colors::ciede2000(color, colors::palette.color[entry]);
    best_sum += colors::ciede2000(color, colors::palette.color[best]);
    nearest += entry == best ? 1 : 0;
  }
  EXPECT_GE(static_cast<double>(nearest) / colours.size(), 0.95);
  EXPECT_LE((sum - best_sum) / colours.size(), 0.2);
  for (int n = 16; n < 256; ++n) {
    const colors::rgb c = colors::indexed_color(n);
    EXPECT_EQ(mapped(front({c.r, c.g, c.b}), color_depth::indexed), "38;5;" + std::to_string(n));
  }
}

// Where both sides have colours, the mapped one keeps the pair readable:
// at least 3:1, or what it had; never the other side's colour.
TEST(DepthPicks, PairsKeepTheirContrast) {
  std::mt19937 random(20261219);
  for (int i = 0; i < 1500; ++i) {
    const rgb_sample f{static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                       static_cast<int>(random() % 256)};
    const rgb_sample b{static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                       static_cast<int>(random() % 256)};
    const std::string value = front(f) + ";48;2;" + std::to_string(b.r) + ";" +
                              std::to_string(b.g) + ";" + std::to_string(b.b);
    const double before = colors::contrast_ratio(colors::luminance_of({f.r, f.g, f.b}),
                                                 colors::luminance_of({b.r, b.g, b.b}));
    const double need = std::min(before, colors::readable_contrast);
    for (const color_depth depth : {color_depth::indexed, color_depth::sixteen}) {
      const std::string out = mapped(value, depth);
      SCOPED_TRACE(value + " -> " + out);
      // 38;5;N;48;5;M at 256, two codes at 16.
      const std::size_t back_at = depth == color_depth::indexed ? out.find(";48;5;") : 2;
      ASSERT_NE(back_at, std::string::npos);
      const int fg = shown_entry(out.substr(0, back_at));
      const std::string back = out.substr(back_at + 1);
      const int bg = depth == color_depth::indexed ? std::stoi(back.substr(5))
                     : back[0] == '1'             ? std::stoi(back) - 100 + 8
                                                  : std::stoi(back) - 40;
      EXPECT_NE(fg, bg);
      EXPECT_GE(colors::contrast_ratio(colors::palette.luminance[fg],
                                       colors::palette.luminance[bg]),
                need - 1e-9);
    }
  }
}

}  // namespace
