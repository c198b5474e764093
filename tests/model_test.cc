// The colour model: attribute decoding and both conversions.
#include <gtest/gtest.h>

#include <string>

#include "colors.h"
#include "convert.h"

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
  };
  for (const auto &c : cases)
    EXPECT_EQ(pair_text(colors::sgr_to_pair(c.value)), c.pair) << c.value;
}

TEST(Conversions, WorkedExampleBothWays) {
  const std::string lscolors = "Exfxcxdxbxegedabagacad";
  const std::string ls_colors =
      "di=01;34:ln=35:so=32:pi=33:ex=31:bd=34;46:cd=34;43:su=30;41:sg=30;46:"
      "tw=30;42:ow=30;43:";
  EXPECT_EQ(colors::lscolors_to_ls_colors(lscolors).view(), ls_colors);
  EXPECT_EQ(colors::ls_colors_to_lscolors(ls_colors).view(), lscolors);
}

TEST(Conversions, LscolorsToLsColors) {
  const std::string x20(20, 'x');
  const struct {
    std::string lscolors;
    const char *ls_colors;
  } cases[] = {
      {std::string(22, 'x'), ""},
      {"Xb" + x20, "di=01;00;41:"},
      {"xB" + x20, "di=04;00;41:"},
      {"xX" + x20, "di=04;00:"},
      {"Xx" + x20, "di=01;00:"},
      {"EB" + x20, "di=01;04;34;41:"},
      {x20 + "ec", "ow=34;42:"},
      // Short values read as if padded with x; longer ones are cut at 22.
      {"", ""},
      {"Ex", "di=01;34:"},
      {"xxE", "ln=01;34:"},
      {std::string(22, 'x') + "Ex", ""},
      // Bytes outside the alphabet keep their signed arithmetic.
      {"zx", "di=325:"},
      {"x1", "di=00;4-48:"},
      {"\xff" "x", "di=3-98:"},
      {"\xc8" "x", "di=3-153:"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(colors::lscolors_to_ls_colors(c.lscolors).view(), c.ls_colors)
        << c.lscolors;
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
        const std::string ls_colors(colors::lscolors_to_ls_colors(lscolors).view());
        ASSERT_EQ(colors::ls_colors_to_lscolors(ls_colors).view(), lscolors)
            << ls_colors;
      }
}

}  // namespace
