// The conversions between LSCOLORS and LS_COLORS, both ways, as BSD ls
// and macOS's ls read the letters.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "colorconv/convert.h"
#include "common/lscolors.h"
#include "common/model.h"
#include "common/text.h"

namespace {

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
