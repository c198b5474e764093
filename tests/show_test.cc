// --show as a user sees it: the exact picture for small inputs, the width
// rule, the environment form, and a hostile database that must reach the
// terminal as text and SGR only.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/run.h"

namespace {

using testing_support::outcome;
using testing_support::run;
using testing_support::run_options;
using testing_support::sh_quote;
using testing_support::unwrapped;

const std::string esc = "\x1b";
const std::string footer = "* where GNU ls and FreeBSD's ls draw the kind differently\n";
const std::string own_legend = "[ ] GNU ls's own colours, for a kind that LS_COLORS gives no entry\n";

std::string sgr(const std::string &params, const std::string &text) {
  return esc + "[" + params + "m" + text + esc + "[0m";
}

std::string padded(const std::string &text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

// The header of a table whose longest value is value_width wide, at 80
// columns or more, where the words of the kinds have a column of 32.
std::string header(std::size_t value_width) {
  return "  " + padded("kind", 32) + padded("LS_COLORS", 3 + value_width + 1 + 8) +
         "LSCOLORS in FreeBSD's ls\n";
}

// A row of that table: the value's own text and the sample in gnu_sgr, the
// pair and the sample in bsd_sgr; an empty SGR draws the sample plain.
std::string row(const std::string &marks, const std::string &words, const std::string &key,
                const std::string &value, const std::string &gnu_sgr, const std::string &sample,
                const std::string &pair, const std::string &bsd_sgr, std::size_t value_width) {
  const std::string gnu = gnu_sgr.empty() ? sample : sgr(gnu_sgr, sample);
  const std::string bsd = bsd_sgr.empty() ? sample : sgr(bsd_sgr, sample);
  return marks + padded(words, 32) + key + " " + padded(value, value_width) + " " + gnu +
         std::string(8 - sample.size(), ' ') + pair + " " + bsd;
}

// The colours GNU ls draws a kind in when LS_COLORS has no entry for it.
const char *const gnu_own[] = {"01;34", "01;36", "01;35", "33",    "01;32", "01;33",
                               "01;33", "37;41", "30;43", "30;42", "34;42"};

// A row for a kind that LS_COLORS has no entry for, at the pair given.
std::string own_row(std::size_t slot, const std::string &words, const std::string &key,
                    const std::string &sample, const std::string &pair, std::size_t value_width) {
  return row("* ", words, key, "[" + std::string(gnu_own[slot]) + "]", gnu_own[slot], sample,
             pair, "", value_width) + "\n";
}

// Runs a program with COLUMNS set and standard output a pipe.
outcome shown(const std::string &program, const std::vector<std::string> &args,
              const std::string &columns = "80", const std::string &input = "") {
  std::string command = "COLUMNS=" + columns + " exec " + sh_quote(program);
  for (const std::string &arg : args)
    command += " " + sh_quote(arg);
  run_options options = unwrapped();
  options.input = input;
  return run("/bin/sh", {"-c", command}, options);
}

// The line without its escape sequences, as the terminal shows it.
std::string visible(const std::string &line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b') {
      while (i < line.size() && line[i] != 'm')
        ++i;
      continue;
    }
    text += line[i];
  }
  return text;
}

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(Show, DrawsADatabaseExactly) {
  const outcome got = shown(testing_support::colorenv_path(), {"--show", "-"}, "80",
                            "DIR 01;34\nLINK 38;5;30\nEXEC 05;32\n*.tar 01;31\nRESET 0\n");
  const std::size_t w = 7;  // [01;34]
  EXPECT_EQ(got.out,
            header(w) +
            row("  ", "directory", "di", "01;34", "01;34", "src", "Ex", "1;34", w) + "\n" +
            row("* ", "symbolic link", "ln", "38;5;30", "38;5;30", "latest", "xx", "", w) + "\n" +
            own_row(2, "socket", "so", "sock", "xx", w) +
            own_row(3, "named pipe", "pi", "fifo", "xx", w) +
            row("* ", "executable", "ex", "05;32", "05;32", "run.sh", "cx", "32", w) + "\n" +
            own_row(5, "block device", "bd", "sda", "xx", w) +
            own_row(6, "character device", "cd", "tty", "xx", w) +
            // colorenv writes GNU ls's own colours for the permission kinds.
            row("  ", "setuid file", "su", "37;41", "37;41", "passwd", "hb", "37;41", w) + "\n" +
            row("  ", "setgid file", "sg", "30;43", "30;43", "wall", "ad", "30;43", w) + "\n" +
            row("  ", "sticky other-writable directory", "tw", "30;42", "30;42", "tmp", "ac",
                "30;42", w) + "\n" +
            row("  ", "other-writable directory", "ow", "34;42", "34;42", "shared", "ec", "34;42",
                w) + "\n" + footer + own_legend + "\n" +
            "Other LS_COLORS entries:\n" + sgr("01;31", "*.tar") + "  " + sgr("0", "rs") + "     " +
            sgr("37;44", "st") + "\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
  // -n gives the nearest letter, and the row no longer differs; the shell
  // options change nothing.
  const outcome nearest = shown(testing_support::colorenv_path(), {"-s", "-n", "-c", "-"}, "80",
                                "LINK 38;5;30\n");
  EXPECT_NE(nearest.out.find("\n" + row("  ", "symbolic link", "ln", "38;5;30", "38;5;30",
                                         "latest", "gx", "36", 7) + "\n"),
            std::string::npos)
      << nearest.out;
}

TEST(Show, DrawsAnLscolorsValueBesideItsConversion) {
  const outcome got = shown(testing_support::colorconv_path(), {"--show", "XxXBxXGa"});
  const std::vector<std::string> lines = lines_of(got.out);
  ASSERT_GE(lines.size(), 6u) << got.out;
  // X in front: bold in LS_COLORS, drawn plain by BSD ls; X behind
  // underlines the default colour; the positions a short value does not
  // reach take BSD ls's letters.
  const std::size_t w = 8;  // 01;04;41
  EXPECT_EQ(lines[1], row("* ", "directory", "di", "01", "01", "src", "Xx", "", w));
  EXPECT_EQ(lines[2], row("* ", "symbolic link", "ln", "01;04;41", "01;04;41", "latest", "XB",
                          "4;41", w));
  EXPECT_EQ(lines[3], row("  ", "socket", "so", "04", "04", "sock", "xX", "4", w));
  EXPECT_EQ(lines[4], row("  ", "named pipe", "pi", "01;36;40", "01;36;40", "fifo", "Ga",
                          "1;36;40", w));
  EXPECT_EQ(lines[5], row("  ", "executable", "ex", "31", "31", "run.sh", "bx", "31", w));
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

// macOS's ls: upper case is bold on either side, X plain, and its
// twelfth pair, which LS_COLORS has no key for, a row of its own.
TEST(Show, DrawsLscolorsAsMacosDraws) {
  const outcome got = shown(testing_support::colorconv_path(),
                            {"--bsd=macos", "--show", "XxxBxXGaxxxxxxxxxxxxxxBh"});
  const std::vector<std::string> lines = lines_of(got.out);
  ASSERT_GE(lines.size(), 16u) << got.out;
  const std::size_t w = 8;  // 01;36;40
  EXPECT_EQ(lines[0], "  " + padded("kind", 32) + padded("LS_COLORS", 3 + w + 1 + 8) +
                          "LSCOLORS in macOS's ls");
  EXPECT_EQ(lines[1], row("  ", "directory", "di", "39;49", "39;49", "src", "Xx", "", w));
  EXPECT_EQ(lines[2], row("  ", "symbolic link", "ln", "01;41", "01;41", "latest", "xB", "1;41",
                          w));
  EXPECT_EQ(lines[3], row("  ", "socket", "so", "39;49", "39;49", "sock", "xX", "", w));
  EXPECT_EQ(lines[12], "  " + padded("dataless file", 32) + std::string(3 + w + 1 + 8, ' ') +
                           "Bh " + sgr("1;31;47", "cloud"));
  EXPECT_EQ(lines[13], "A dataless file has no LS_COLORS key: GNU ls draws it as a plain file.");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
  // Unset, it is macOS's own default, all 24 letters.
  const outcome unset = run("/usr/bin/env", {"-u", "LSCOLORS", "LS_COLORS=di=04",
                                             testing_support::colorconv_path(), "--bsd=macos", "-s"});
  EXPECT_EQ(lines_of(unset.out)[0], "LSCOLORS is not set: macOS's ls uses "
                                    "exfxcxdxbxegedabagacadah.");
  // Underline is one more thing macOS's ls does not draw.
  EXPECT_EQ(lines_of(unset.out)[2], row("* ", "directory", "di", "04", "04", "src", "ex", "34", 7));
}

// A kind drawn in one colour in front and behind is marked, with its
// legend, in both programs; the legend stands only where a row is marked.
TEST(Show, MarksNamesDrawnInOneColourInFrontAndBehind) {
  const std::string legend =
      "= where names are drawn in one colour in front and behind, which nobody can read";
  const outcome conv = shown(testing_support::colorconv_path(), {"--show", "dd"});
  const std::vector<std::string> lines = lines_of(conv.out);
  ASSERT_GE(lines.size(), 14u) << conv.out;
  EXPECT_EQ(lines[1], row(" =", "directory", "di", "33;43", "33;43", "src", "dd", "33;43", 6));
  EXPECT_EQ(lines[12], legend);
  EXPECT_EQ(conv.status, 0);
  const outcome env = shown(testing_support::colorenv_path(), {"--show", "-"}, "80",
                            "DIR 01;34\nLINK 38;5;3;48;5;3\n");
  EXPECT_EQ(lines_of(env.out)[2].substr(0, 2), "*=");
  EXPECT_NE(env.out.find(legend), std::string::npos);
  const outcome plain = shown(testing_support::colorconv_path(), {"--show", "Ex"});
  EXPECT_EQ(plain.out.find(legend), std::string::npos);
}

// With a depth, both programs draw the samples in the mapped colours and
// mark with ~ the kinds whose colours changed, the legend with them.
TEST(Show, DrawsTheColoursOfADepth) {
  const std::string legend = "~ where the depth changed the colours to those the terminal shows";
  for (const auto &[program, args, input] :
       {std::tuple{testing_support::colorconv_path(),
                   std::vector<std::string>{"--show", "--depth=16", "di=38;5;68:ln=01;36"},
                   std::string()},
        std::tuple{testing_support::colorenv_path(),
                   std::vector<std::string>{"--show", "--depth=16", "-"},
                   std::string("DIR 38;5;68\nLINK 01;36\n")}}) {
    SCOPED_TRACE(program);
    const outcome got = shown(program, args, "80", input);
    const std::vector<std::string> lines = lines_of(got.out);
    ASSERT_GE(lines.size(), 3u) << got.out;
    EXPECT_EQ(visible(lines[1]).substr(0, 3), "* ~");
    EXPECT_NE(lines[1].find(sgr("94", "src")), std::string::npos) << lines[1];
    EXPECT_EQ(visible(lines[2]).substr(0, 3), "   ");
    EXPECT_NE(got.out.find(legend), std::string::npos);
    EXPECT_EQ(got.status, 0);
  }
  const outcome none = shown(testing_support::colorconv_path(), {"--show", "--depth=16", "Ex"});
  EXPECT_EQ(none.out.find(legend), std::string::npos);
}

TEST(Show, NoLineIsWiderThanTheTerminal) {
  std::string db = "DIR 01;34\nLINK 48;5;64;38;5;230\n*" + std::string(300, 'w') + " 01;32\n";
  for (int i = 0; i < 60; ++i)
    db += ".e" + std::to_string(i) + " 0" + std::to_string(i % 8) + "\n";
  std::size_t previous_lines = 0;
  for (const std::string columns : {"20", "39", "40", "50", "60", "80", "200"}) {
    SCOPED_TRACE(columns);
    const outcome got = shown(testing_support::colorenv_path(), {"--show", "-"}, columns, db);
    EXPECT_EQ(got.status, 0);
    const std::size_t width = std::stoul(columns);
    const std::vector<std::string> lines = lines_of(got.out);
    for (const std::string &line : lines)
      EXPECT_LE(visible(line).size(), width) << line;
    // Both samples of every kind, down to the narrowest; the words go
    // first, and below 40 columns each kind has a line without columns
    // (at 20, only the first sample fits).
    const std::size_t first = width >= 40 ? 1 : 0;
    EXPECT_EQ(visible(lines[first]).find("directory") != std::string::npos, width >= 60);
    for (std::size_t kind = 0; kind < 11; ++kind) {
      const std::string line = visible(lines[first + kind]);
      const std::string sample = std::vector<std::string>{
          "src", "latest", "sock", "fifo", "run.sh", "sda", "tty", "passwd", "wall", "tmp",
          "shared"}[kind];
      const std::size_t at = line.find(" " + sample + " ");
      ASSERT_NE(at, std::string::npos) << line;
      if (width >= 39) {
        EXPECT_NE(line.find(" " + sample, at + 1), std::string::npos) << line;
      }
    }
    // A value is whole where it fits, else cut and marked: never another
    // value that looks whole.
    const std::string link = visible(lines[first + 1]);
    if (width >= 60)
      EXPECT_NE(link.find(" 48;5;64;38;5;230 "), std::string::npos) << link;
    else
      EXPECT_TRUE(link.find("48;5;64;38;5;230") != std::string::npos ||
                  link.find("...") != std::string::npos)
          << link;
    // The wide pattern is cut on a line of its own.
    EXPECT_NE(got.out.find("*" + std::string(width - 4, 'w') + "..." + esc + "[0m\n"),
              std::string::npos);
    if (previous_lines != 0 && width > 40) {
      EXPECT_LE(lines.size(), previous_lines);
    }
    previous_lines = lines.size();
  }
  // Below 20 columns, down to 10, a kind's key and letters, its value and
  // its samples take lines of their own, each within the width.
  for (const std::string columns : {"10", "15", "19"}) {
    SCOPED_TRACE(columns);
    const outcome got = shown(testing_support::colorenv_path(), {"--show", "-"}, columns, db);
    EXPECT_EQ(got.status, 0);
    const std::vector<std::string> lines = lines_of(got.out);
    for (const std::string &line : lines)
      EXPECT_LE(visible(line).size(), std::stoul(columns)) << line;
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(visible(lines[0]), "  di Ex");
    EXPECT_EQ(visible(lines[1]), "  01;34");
    EXPECT_EQ(lines[2], "  " + sgr("01;34", "src") + " " + sgr("1;34", "src"));
    EXPECT_EQ(visible(lines[3]), "* ln xx");
    EXPECT_EQ(visible(lines[4]).substr(0, 5), "  48;");
    // A sample pair that does not fit one line takes two.
    const std::string link = visible(lines[5]) + "|" + visible(lines[6]);
    EXPECT_EQ(link, columns == "10" ? "  latest|  latest" : "  latest latest|* so xx") << link;
  }
  // Where nothing useful fits, the lines are 10 columns for the terminal
  // to wrap, not a column of dots.
  const outcome tiny = shown(testing_support::colorenv_path(), {"--show", "-"}, "1", db);
  const std::vector<std::string> lines = lines_of(tiny.out);
  ASSERT_GT(lines.size(), 11u);
  EXPECT_EQ(visible(lines[0]), "  di Ex");
}

TEST(Show, DrawsTheEnvironmentAsItIs) {
  const std::string colorconv = sh_quote(testing_support::colorconv_path());
  const struct {
    std::string env;
    std::string first_lines;
  } cases[] = {
      {"env -u LS_COLORS -u LSCOLORS",
       "LS_COLORS is not set: GNU ls uses colours of its own.\n"
       "LSCOLORS is not set: FreeBSD's ls uses exfxcxdxbxegedabagacad.\n" + header(7) +
       row("* ", "directory", "di", "[01;34]", "01;34", "src", "ex", "34", 7)},
      {"env -u LSCOLORS LS_COLORS='di=01;32'",
       "LSCOLORS is not set: FreeBSD's ls uses exfxcxdxbxegedabagacad.\n" + header(7) +
       row("* ", "directory", "di", "01;32", "01;32", "src", "ex", "34", 7)},
      {"env -u LS_COLORS LSCOLORS=Cx",
       "LS_COLORS is not set: GNU ls uses colours of its own.\n" + header(7) +
       row("* ", "directory", "di", "[01;34]", "01;34", "src", "Cx", "1;32", 7)},
      {"env LS_COLORS='di=01;32' LSCOLORS=Cx",
       header(7) + row("  ", "directory", "di", "01;32", "01;32", "src", "Cx", "1;32", 7)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.env);
    const outcome got = run("/bin/sh", {"-c", c.env + " COLUMNS=80 " + colorconv + " --show"},
                            unwrapped());
    EXPECT_EQ(got.out.substr(0, c.first_lines.size()), c.first_lines);
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, 0);
  }
}

// Whatever the input holds, the terminal gets printable ASCII, line ends
// and SGR sequences only.
TEST(Show, SendsTheTerminalNothingButTextAndSgr) {
  const std::string hostile =
      ".it's 01;31\n*\"dq\" 01;32\n.$(>x) 1\n.back\\slash 1\n.e\x1b]52;c;aGk=\x07 1\n"
      "*\x1b[2J 1\n.caf\xc3\xa9 1\n.\xff\xfe 1\nLEFTCODE \x1b]0;title\x07\nENDCODE \x1b[?1049h\n"
      "DIR 01;34\nLINK target\n";
  const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
      {testing_support::colorenv_path(), {"--show", "-"}},
      {testing_support::colorconv_path(), {"--show", "-"}},
  };
  const std::string ls_colors = "di=01;34:lc=\x1b]0;t\x07:*\x1b[2J=1:ln=\x1b[5m:ex=1\x9b" "31:";
  for (const auto &[program, args] : runs) {
    const bool is_colorenv = program == testing_support::colorenv_path();
    const outcome got = shown(program, args, "80", is_colorenv ? hostile : ls_colors + "\n");
    EXPECT_EQ(got.status, 0) << got.err;
    for (std::size_t i = 0; i < got.out.size(); ++i) {
      const auto c = static_cast<unsigned char>(got.out[i]);
      if (c == '\x1b') {
        std::size_t j = i + 1;
        ASSERT_LT(j, got.out.size());
        ASSERT_EQ(got.out[j], '[') << got.out.substr(i, 20);
        for (++j; j < got.out.size() && ((got.out[j] >= '0' && got.out[j] <= '9') ||
                                         got.out[j] == ';');
             ++j) {
        }
        ASSERT_LT(j, got.out.size());
        ASSERT_EQ(got.out[j], 'm') << got.out.substr(i, 20);
        i = j;
        continue;
      }
      ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f))
          << "byte " << static_cast<int>(c) << " at " << i;
    }
  }
}

TEST(Show, StatusesAsForTheOtherModes) {
  const struct {
    std::string program;
    std::vector<std::string> args;
    std::string input;
    int status;
  } cases[] = {
      {testing_support::colorconv_path(), {"--show", "Ex", "Gx"}, "", 64},
      {testing_support::colorconv_path(), {"--show", "Exz"}, "", 65},
      {testing_support::colorenv_path(), {"--show"}, "", 64},
      {testing_support::colorenv_path(), {"--show", "-"}, "# nothing\n", 65},
      {testing_support::colorenv_path(), {"--show", "/nonexistent/db"}, "", 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const outcome got = shown(c.program, c.args, "80", c.input);
    EXPECT_EQ(got.out, "");
    EXPECT_NE(got.err, "");
    EXPECT_EQ(got.status, c.status);
  }
}

}  // namespace
