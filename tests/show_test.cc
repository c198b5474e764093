// --show as a user sees it: the exact picture for small inputs, the width
// rule, the environment form, and a hostile database that must reach the
// terminal as text and SGR only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run.h"

namespace {

using testing_support::outcome;
using testing_support::run;
using testing_support::run_options;
using testing_support::sh_quote;
using testing_support::unwrapped;

const std::string esc = "\x1b";
const std::string header =
    "  kind                              LS_COLORS                   LSCOLORS\n";
const std::string footer = "* where GNU ls and BSD ls draw the kind differently\n\n";

std::string sgr(const std::string &params, const std::string &text) {
  return esc + "[" + params + "m" + text + esc + "[0m";
}

// A row for a kind that only LSCOLORS sets, at its default pair.
std::string unset_row(const std::string &words, const std::string &key,
                      const std::string &sample, const std::string &pair) {
  std::string row = "* " + words + std::string(34 - words.size(), ' ') + key + " (none)" +
                    std::string(9, ' ') + sample + std::string(10 - sample.size(), ' ') + pair +
                    " " + sample + "\n";
  return row;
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
  EXPECT_EQ(got.out,
            header +
            "  directory                         di 01;34          " + sgr("01;34", "src") +
                "       Ex " + sgr("1;34", "src") + "\n" +
            "* symbolic link                     ln 38;5;30        " + sgr("38;5;30", "latest") +
                "    xx latest\n" +
            unset_row("socket", "so", "sock", "xx") + unset_row("named pipe", "pi", "fifo", "xx") +
            "* executable                        ex 05;32          " + sgr("05;32", "run.sh") +
                "    cx " + sgr("32", "run.sh") + "\n" +
            unset_row("block device", "bd", "sda", "xx") +
            unset_row("character device", "cd", "tty", "xx") +
            unset_row("setuid file", "su", "passwd", "xx") +
            unset_row("setgid file", "sg", "wall", "xx") +
            unset_row("sticky other-writable directory", "tw", "tmp", "xx") +
            unset_row("other-writable directory", "ow", "shared", "xx") + footer +
            "Other LS_COLORS entries:\n" + sgr("01;31", "*.tar") + "  " + sgr("0", "rs") + "\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
  // -n gives the nearest letter, and the row no longer differs; the shell
  // options change nothing.
  const outcome nearest = shown(testing_support::colorenv_path(), {"-s", "-n", "-c", "-"}, "80",
                                "LINK 38;5;30\n");
  EXPECT_NE(nearest.out.find("\n  symbolic link                     ln 38;5;30        " +
                             sgr("38;5;30", "latest") + "    gx " + sgr("36", "latest") + "\n"),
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
  EXPECT_EQ(lines[1], "* directory                         di 01             " + sgr("01", "src") +
                          "       Xx src");
  EXPECT_EQ(lines[2], "* symbolic link                     ln 01;04;41       " +
                          sgr("01;04;41", "latest") + "    XB " + sgr("4;41", "latest"));
  EXPECT_EQ(lines[3], "  socket                            so 04             " + sgr("04", "sock") +
                          "      xX " + sgr("4", "sock"));
  EXPECT_EQ(lines[4], "  named pipe                        pi 01;36;40       " +
                          sgr("01;36;40", "fifo") + "      Ga " + sgr("1;36;40", "fifo"));
  EXPECT_EQ(lines[5], "  executable                        ex 31             " + sgr("31", "run.sh") +
                          "    bx " + sgr("31", "run.sh"));
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

// A kind drawn in one colour in front and behind is marked, with its
// legend, in both programs; the legend stands only where a row is marked.
TEST(Show, MarksNamesDrawnInOneColourInFrontAndBehind) {
  const std::string legend =
      "= where names are drawn in one colour in front and behind, which nobody can read";
  const outcome conv = shown(testing_support::colorconv_path(), {"--show", "dd"});
  const std::vector<std::string> lines = lines_of(conv.out);
  ASSERT_GE(lines.size(), 14u) << conv.out;
  EXPECT_EQ(lines[1], " =directory                         di 33;43          " +
                          sgr("33;43", "src") + "       dd " + sgr("33;43", "src"));
  EXPECT_EQ(lines[13], legend);
  EXPECT_EQ(conv.status, 0);
  const outcome env = shown(testing_support::colorenv_path(), {"--show", "-"}, "80",
                            "DIR 01;34\nLINK 38;5;3;48;5;3\n");
  EXPECT_EQ(lines_of(env.out)[2].substr(0, 2), "*=");
  EXPECT_NE(env.out.find(legend), std::string::npos);
  const outcome plain = shown(testing_support::colorconv_path(), {"--show", "Ex"});
  EXPECT_EQ(plain.out.find(legend), std::string::npos);
}

TEST(Show, NoLineIsWiderThanTheTerminal) {
  std::string db = "DIR 01;34\n*" + std::string(300, 'w') + " 01;32\n";
  for (int i = 0; i < 60; ++i)
    db += ".e" + std::to_string(i) + " 0" + std::to_string(i % 8) + "\n";
  std::size_t previous_lines = 0;
  for (const std::string columns : {"40", "80", "200"}) {
    SCOPED_TRACE(columns);
    const outcome got = shown(testing_support::colorenv_path(), {"--show", "-"}, columns, db);
    EXPECT_EQ(got.status, 0);
    const std::size_t width = std::stoul(columns);
    const std::vector<std::string> lines = lines_of(got.out);
    for (const std::string &line : lines)
      EXPECT_LE(visible(line).size(), width) << line;
    // The wide pattern is cut on a line of its own.
    EXPECT_NE(got.out.find("*" + std::string(width - 4, 'w') + "..." + esc + "[0m\n"),
              std::string::npos);
    if (previous_lines != 0) {
      EXPECT_LT(lines.size(), previous_lines);
    }
    previous_lines = lines.size();
  }
}

TEST(Show, DrawsTheEnvironmentAsItIs) {
  const std::string colorconv = sh_quote(testing_support::colorconv_path());
  const struct {
    std::string env;
    std::string first_lines;
  } cases[] = {
      {"env -u LS_COLORS -u LSCOLORS",
       "LS_COLORS is not set: GNU ls uses colours of its own.\n"
       "LSCOLORS is not set: BSD ls uses exfxcxdxbxegedabagacad.\n" + header +
       "* directory                         di (unset)        src       ex " + sgr("34", "src")},
      {"env -u LSCOLORS LS_COLORS='di=01;32'",
       "LSCOLORS is not set: BSD ls uses exfxcxdxbxegedabagacad.\n" + header +
       "* directory                         di 01;32          " + sgr("01;32", "src") +
       "       ex " + sgr("34", "src")},
      {"env -u LS_COLORS LSCOLORS=Cx",
       "LS_COLORS is not set: GNU ls uses colours of its own.\n" + header +
       "* directory                         di (unset)        src       Cx " + sgr("1;32", "src")},
      {"env LS_COLORS='di=01;32' LSCOLORS=Cx",
       header + "  directory                         di 01;32          " + sgr("01;32", "src") +
       "       Cx " + sgr("1;32", "src")},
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
