// colorconv as a user runs it: standard output, standard error and the exit
// status together.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <unistd.h>

#include "run.h"

namespace {

using testing_support::outcome;
using testing_support::run;
using testing_support::run_options;
using testing_support::unwrapped;

const std::string usage = "usage: colorconv LSCOLORS | LS_COLORS\n";
const std::string worked_ls_colors =
    "di=01;34:ln=35:so=32:pi=33:ex=31:bd=34;46:cd=34;43:su=30;41:sg=30;46:"
    "tw=30;42:ow=30;43:";

outcome colorconv(const std::vector<std::string> &args,
                  const std::string &input = "") {
  run_options options;
  options.input = input;
  return run(testing_support::colorconv_path(), args, options);
}

void expect_success(const outcome &got, const std::string &line) {
  EXPECT_EQ(got.out, line + "\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

TEST(Colorconv, ConvertsArguments) {
  const struct {
    std::string value;
    std::string result;
  } cases[] = {
      {"Exfxcxdxbxegedabagacad", worked_ls_colors},
      {worked_ls_colors, "Exfxcxdxbxegedabagacad"},
      {std::string(22, 'x'), ""},
      {"ab=cd", std::string(22, 'x')},
      {"Ex", "di=01;34:"},
      {"", ""},
      // No options: these are values.
      {"-h", "di=3-52;47:"},
      {"--", "di=3-52;4-52:"},
      {"--help=x", std::string(22, 'x')},
  };
  for (const auto &c : cases)
    expect_success(colorconv({c.value}), c.result);
}

TEST(Colorconv, ReadsOneLineOfStandardInput) {
  const struct {
    std::string input;
    std::string result;
  } cases[] = {
      {"Exfxcxdxbxegedabagacad\n", worked_ls_colors},
      {worked_ls_colors + "\n", "Exfxcxdxbxegedabagacad"},
      {"ow=34;42\n", std::string(20, 'x') + "ec"},
      {"Ex\nGx\nCx\n", "di=01;34:"},
      {"di=32\nln=31\n", "cx" + std::string(20, 'x')},
      {"Gx", "di=01;36:"},
      {"", ""},
      {"\n", ""},
      {std::string("Ex\0Gx\n", 6), "di=01;34:"},
      {std::string("di=32\0=\n", 8), "cx" + std::string(20, 'x')},
  };
  for (const auto &c : cases)
    expect_success(colorconv({"-"}, c.input), c.result);
}

TEST(Colorconv, NearestColoursWithN) {
  const std::string x20(20, 'x');
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string result;
  } cases[] = {
      {{"-n", "di=38;5;30:ln=01;38;2;129;161;193:ex=92"}, "", "gxExxxxxCx" + std::string(12, 'x')},
      {{"di=38;5;30:ln=01;38;2;129;161;193:ex=92"}, "", "xxXxxxxxxx" + std::string(12, 'x')},
      {{"-n", "-"}, "ow=48;5;235;96\n", x20 + "Ga"},
      {{"-n", "Xb"}, "", "di=01;41:"},
      // Alone, -n is the value, as any other argument.
      {{"-n"}, "", "di=3-52;413:"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    expect_success(colorconv(c.args, c.input), c.result);
  }
  for (const auto &args : std::vector<std::vector<std::string>>{
           {"Ex", "-n"}, {"-n", "Ex", "Gx"}, {"--nearest", "Ex"}, {"-n", "-n", "Ex"}}) {
    const outcome got = colorconv(args);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, usage);
    EXPECT_EQ(got.status, 64);
  }
}

TEST(Colorconv, LeavesTheRestOfASeekableInputUnread) {
  testing_support::scratch_dir dir;
  const std::string file = dir.write("in", "Ex\nGx\nrest\n");
  const outcome got = run("/bin/sh",
                          {"-c", "{ \"$0\" -; \"$0\" -; cat; } < \"$1\"",
                           testing_support::colorconv_path(), file},
                          unwrapped());
  EXPECT_EQ(got.out, "di=01;34:\ndi=01;36:\nrest\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

TEST(Colorconv, UsageForAnythingButOneArgument) {
  for (const auto &args : std::vector<std::vector<std::string>>{
           {}, {"Ex", "Gx"}, {"-", "-"}}) {
    const outcome got = colorconv(args);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, usage);
    EXPECT_EQ(got.status, 64);
  }
}

TEST(Colorconv, UsageNamesTheProgramAsInvoked) {
  testing_support::scratch_dir dir;
  const std::string renamed = dir.path() + "/lsconv";
  ASSERT_EQ(::symlink(testing_support::colorconv_path().c_str(), renamed.c_str()), 0);
  const struct {
    const char *argv0;
    const char *name;
  } cases[] = {
      {"/usr/local/bin/colorconv", "colorconv"},
      {"colorconv", "colorconv"},
      {"bin//colorconv//", "colorconv"},
      {"", "colorconv"},
  };
  for (const auto &c : cases) {
    run_options options;
    options.argv0 = c.argv0;
    const outcome got = run(testing_support::colorconv_path(), {}, options);
    EXPECT_EQ(got.err, "usage: " + std::string(c.name) + " LSCOLORS | LS_COLORS\n");
    EXPECT_EQ(got.status, 64);
  }
  const outcome got = run(renamed, {});
  EXPECT_EQ(got.err, "usage: lsconv LSCOLORS | LS_COLORS\n");
  EXPECT_EQ(got.status, 64);
}

TEST(Colorconv, ReportsAnUnreadableStandardInput) {
  // A directory opens, then fails to read; a closed descriptor fails at once.
  outcome got = run("/bin/sh", {"-c", "exec \"$0\" - < /", testing_support::colorconv_path()},
            unwrapped());
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.err, "colorconv: standard input: " + testing_support::error_text(EISDIR) + "\n");
  EXPECT_EQ(got.status, 74);

  got = run("/bin/sh", {"-c", "exec \"$0\" - <&-", testing_support::colorconv_path()},
            unwrapped());
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.err, "colorconv: standard input: " + testing_support::error_text(EBADF) + "\n");
  EXPECT_EQ(got.status, 74);
}

}  // namespace
