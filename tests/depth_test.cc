// Colours mapped down to a depth: a table of hand-checked cases for each
// step, and properties over generated values.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/depth.h"
#include "common/model.h"

namespace {

using colors::color_depth;

std::string mapped(const std::string &value, color_depth depth, bool *changed = nullptr) {
  colors::text_buffer out;
  const bool c = colors::map_value_to_depth(value, depth, out);
  if (changed != nullptr)
    *changed = c;
  return std::string(out.view());
}

TEST(Depth, MapsEachStep) {
  const struct {
    const char *value;
    const char *at256, *at16, *at8;
  } cases[] = {
      // Within every depth, as written.
      {"01;34", "01;34", "01;34", "01;34"},
      {"00;031;041", "00;031;041", "00;031;041", "00;031;041"},
      {"05;07;04", "05;07;04", "05;07;04", "05;07;04"},
      // The bright colours: plain at 8, made bold in front.
      {"91", "91", "91", "01;31"},
      {"101", "101", "101", "41"},
      {"04;97;100", "04;97;100", "04;97;100", "04;01;37;40"},
      // The sixteen of the 256: their own codes.
      {"38;5;1", "38;5;1", "31", "31"},
      {"38;5;9", "38;5;9", "91", "01;31"},
      {"48;5;4", "48;5;4", "44", "44"},
      {"48;5;12", "48;5;12", "104", "44"},
      // The cube's corners and the greys map exactly.
      {"38;2;0;0;0", "38;5;16", "30", "30"},
      {"38;2;255;255;255", "38;5;231", "97", "01;37"},
      {"38;2;255;0;0", "38;5;196", "91", "01;31"},
      {"38;2;0;0;255", "38;5;21", "34", "34"},
      {"38;2;8;8;8", "38;5;232", "30", "30"},
      {"38;2;238;238;238", "38;5;255", "37", "37"},
      // In-between colours, checked by hand: a steel blue is blue, not grey,
      // and keeps its lightness; a teal is cyan; a muted green is green.
      {"48;2;95;135;175", "48;5;67", "104", "44"},
      {"38;5;30", "38;5;30", "36", "36"},
      {"38;2;135;215;135", "38;5;114", "32", "32"},
      // Attributes stay, and what no terminal reads is kept as it is.
      {"01;04;38;5;30", "01;04;38;5;30", "01;04;36", "01;04;36"},
      {"38;5;300;01", "38;5;300;01", "38;5;300;01", "38;5;300;01"},
      {"38;5", "38;5", "38;5", "38;5"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(mapped(c.value, color_depth::direct), c.value);
    EXPECT_EQ(mapped(c.value, color_depth::indexed), c.at256);
    EXPECT_EQ(mapped(c.value, color_depth::sixteen), c.at16);
    EXPECT_EQ(mapped(c.value, color_depth::eight), c.at8);
  }
}

// Different colours in front and behind never become one; the side that
// was mapped takes its next nearest.
TEST(Depth, NeverTheSameColourInFrontAndBehindWhereTheyDiffered) {
  // 11 behind becomes 3 at 8, as the front: the back takes another.
  const std::string at8 = mapped("38;5;3;48;5;11", color_depth::eight);
  EXPECT_NE(at8, "33;43");
  EXPECT_EQ(at8.substr(0, 3), "33;");
  // A bright front made bold is not its plain colour behind.
  EXPECT_EQ(mapped("91;41", color_depth::eight), "01;31;41");
  // Given as one colour, kept as one.
  EXPECT_EQ(mapped("38;5;208;48;5;208", color_depth::sixteen), "91;101");
}

// The colour a terminal of the depth shows on each side, from a mapped
// list: -1 for the default, 0-255.
void shown_sides(const std::string &value, color_depth depth, int (&sides)[2]) {
  sides[0] = sides[1] = -1;
  std::size_t start = 0;
  std::vector<int> tokens;
  while (start <= value.size()) {
    const std::size_t end = std::min(value.find(';', start), value.size());
    tokens.push_back(std::atoi(value.substr(start, end - start).c_str()));
    start = end + 1;
  }
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const int n = tokens[i];
    if ((n == 38 || n == 48) && i + 2 < tokens.size() && tokens[i + 1] == 5) {
      sides[n == 48] = tokens[i + 2];
      i += 2;
    } else if (n >= 30 && n <= 37) {
      sides[0] = n - 30;
    } else if (n >= 40 && n <= 47) {
      sides[1] = n - 40;
    } else if (n >= 90 && n <= 97) {
      sides[0] = n - 90 + 8;
    } else if (n >= 100 && n <= 107) {
      sides[1] = n - 100 + 8;
    } else if (n == 1 && depth == color_depth::eight && i + 1 < tokens.size() &&
               tokens[i + 1] >= 30 && tokens[i + 1] <= 37) {
      sides[0] = tokens[++i] - 30 + 8;  // bold as bright
    }
  }
}

TEST(Depth, PropertiesOverGeneratedValues) {
  std::mt19937 random(20261218);
  const auto color = [&](bool front) {
    switch (random() % 4) {
    case 0: return std::to_string((front ? 30 : 40) + random() % 8);
    case 1: return std::to_string((front ? 90 : 100) + random() % 8);
    case 2: return std::string(front ? "38;5;" : "48;5;") + std::to_string(random() % 256);
    default:
      return std::string(front ? "38;2;" : "48;2;") + std::to_string(random() % 256) + ";" +
             std::to_string(random() % 256) + ";" + std::to_string(random() % 256);
    }
  };
  for (int i = 0; i < 4000; ++i) {
    const std::string value = (random() % 2 ? "01;" : "") + color(true) + ";" + color(false);
    SCOPED_TRACE(value);
    for (const color_depth depth : {color_depth::indexed, color_depth::sixteen, color_depth::eight}) {
      const std::string out = mapped(value, depth);
      // No colour beyond the depth is left.
      if (depth != color_depth::indexed) {
        EXPECT_EQ(out.find("8;5;"), std::string::npos) << out;
      }
      EXPECT_EQ(out.find("8;2;"), std::string::npos) << out;
      if (depth == color_depth::eight) {
        for (const char *bright : {";9", ";10"})
          EXPECT_EQ((";" + out).find(bright), std::string::npos) << out;
      }
      // A value within the depth is unchanged, and mapping twice is mapping once.
      bool changed = true;
      EXPECT_EQ(mapped(out, depth, &changed), out);
      EXPECT_FALSE(changed) << out;
      // Never the same colour in front and behind where they differed.
      int before[2], after[2];
      shown_sides(value, color_depth::direct, before);
      shown_sides(out, depth, after);
      colors::sgr_losses losses;
      colors::sgr_to_pair(value, colors::extended_colors::ignored, &losses);
      if (!losses.same_color && after[0] >= 0) {
        const int back = depth == color_depth::eight && after[1] >= 8 ? after[1] - 8 : after[1];
        EXPECT_NE(after[0], back) << out;
      }
    }
  }
}

}  // namespace
