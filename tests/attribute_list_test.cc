// Attribute lists that are easy to read wrongly, read once by the shared
// reader, with what each of its callers makes of them: the decoder (its
// pair, with and without the nearest colours, and the colour it cannot
// read), the depth mapper at 16 and 8 colours, and --check's question
// whether a list holds a bright colour of its own.
#include <gtest/gtest.h>

#include <string>

#include "common/attribute_list.h"
#include "common/depth.h"
#include "common/model.h"

namespace {

std::string at_depth(const char *value, colors::color_depth depth) {
  colors::text_buffer out;
  colors::map_value_to_depth(value, depth, out);
  return std::string(out.view());
}

TEST(AttributeList, EveryCallerReadsTrickyListsAlike) {
  const struct {
    const char *value;
    const char *pair, *nearest, *unreadable;
    bool bright;
    const char *at16, *at8;
  } cases[] = {
      // A 38 without the form 5 or 2 stands alone: 91 is a bright colour of
      // its own, for --check too.
      {"38;91", "xx", "Bx", "", true, "38;91", "38;01;31"},
      // Parameters missing or past 255: no colour, the tokens taken whole.
      {"38;5", "xx", "xx", "38;5", false, "38;5", "38;5"},
      {"38;2;1;2", "xx", "xx", "38;2;1;2", false, "38;2;1;2", "38;2;1;2"},
      {"48;5;300", "xx", "xx", "48;5;300", false, "48;5;300", "48;5;300"},
      {"38", "xx", "xx", "38", false, "38", "38"},
      // The 91 is the blue of 38;2;1;2;91, no bright colour; a dark blue
      // stays blue at 16 and 8.
      {"38;2;1;2;91", "xx", "ax", "", false, "34", "34"},
      // 0 ends what came before, 39 the colour after it.
      {"0;38;5;1;22;39", "xx", "xx", "", false, "0;31;22;39", "0;31;22;39"},
      // Empty fields are tokens that change nothing.
      {"", "xx", "xx", "", false, "", ""},
      {";;31", "bx", "bx", "", false, ";;31", ";;31"},
      {"31;", "bx", "bx", "", false, "31;", "31;"},
      {"38;;5;1", "Xx", "Xx", "", false, "38;;5;1", "38;;5;1"},
      // Leading zeros and signs read as the number they write.
      {"000091", "xx", "Bx", "", true, "000091", "01;31"},
      {"38;05;0009", "xx", "Bx", "", false, "91", "01;31"},
      {"0031;+44", "be", "be", "", false, "0031;+44", "0031;+44"},
      {"-0;91", "xx", "Bx", "", true, "-0;91", "-0;01;31"},
      {"-31;32", "cx", "cx", "", false, "-31;32", "-31;32"},
      // One colour in front and behind is kept as given.
      {"91;101", "xx", "Bb", "", true, "91;101", "01;31;41"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    colors::sgr_losses losses;
    const colors::color_pair pair =
        colors::sgr_to_pair(c.value, colors::extended_colors::ignored, &losses);
    const colors::color_pair nearest =
        colors::sgr_to_pair(c.value, colors::extended_colors::nearest);
    EXPECT_EQ(std::string({pair.fg, pair.bg}), c.pair);
    EXPECT_EQ(std::string({nearest.fg, nearest.bg}), c.nearest);
    EXPECT_EQ(losses.bad_color, c.unreadable);
    EXPECT_EQ(colors::has_bright_color(c.value), c.bright);
    EXPECT_EQ(at_depth(c.value, colors::color_depth::sixteen), c.at16);
    EXPECT_EQ(at_depth(c.value, colors::color_depth::eight), c.at8);
  }
}

}  // namespace
