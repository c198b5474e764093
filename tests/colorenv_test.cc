// colorenv as a user runs it: standard output, standard error and the exit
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
using testing_support::scratch_dir;

const std::string usage = "usage: colorenv [-bch] [FILE]\n";
const std::string x20(20, 'x');

std::string bourne(const std::string &ls_colors, const std::string &lscolors) {
  return "LS_COLORS='" + ls_colors + "';\nexport LS_COLORS;\nLSCOLORS='" +
         lscolors + "';\nexport LSCOLORS;\n";
}

std::string c_shell(const std::string &ls_colors, const std::string &lscolors) {
  return "setenv LS_COLORS '" + ls_colors + "';\nsetenv LSCOLORS '" + lscolors +
         "';\n";
}

std::string fish_shell(const std::string &ls_colors, const std::string &lscolors) {
  return "set -gx LS_COLORS '" + ls_colors + "';\nset -gx LSCOLORS '" + lscolors + "';\n";
}

outcome colorenv(const std::vector<std::string> &args,
                 const std::string &input = "") {
  run_options options;
  options.input = input;
  return run(testing_support::colorenv_path(), args, options);
}

void expect_output(const outcome &got, const std::string &out) {
  EXPECT_EQ(got.out, out);
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

void expect_usage(const outcome &got, const std::string &message = "") {
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.err, message + usage);
  EXPECT_EQ(got.status, 64);
}

TEST(Colorenv, PrintsBothCommandsForADatabase) {
  scratch_dir dir;
  const std::string db = dir.write(
      "db",
      "# comment\nNORMAL 00\nDIR 01;34\nLINK 01;36 # trailing\n.tar 01;31\n"
      "*.gz 01;31\nWRITABLE 01;32\nOTHER_WRITABLE 34;42\nSETUID 37;41\n"
      "dir 01;35\n");
  const std::string ls_colors =
      "no=00:di=01;34:ln=01;36:*.tar=01;31:*.gz=01;31:ow=34;42:su=37;41:";
  expect_output(colorenv({db}), bourne(ls_colors, "ExGxxxxxxxxxxxhbxxxxec"));
  expect_output(colorenv({"-c", db}), c_shell(ls_colors, "ExGxxxxxxxxxxxhbxxxxec"));
}

TEST(Colorenv, ReadsStandardInputForAHyphen) {
  expect_output(colorenv({"-"}, ""), bourne("", std::string(22, 'x')));
  expect_output(colorenv({"-c", "-"}, "DIR 01;34\n"), c_shell("di=01;34:", "Ex" + x20));
}

TEST(Colorenv, QuotesWhatTheDatabaseHolds) {
  const outcome got = colorenv({"-"}, "*it's 01;31\n.a!b 1\n");
  expect_output(got, bourne("*it'\\''s=01;31:*.a!b=1:", std::string(22, 'x')));
  const outcome csh = colorenv({"-c", "-"}, "*it's 01;31\n.a!b 1\n");
  expect_output(csh, c_shell("*it'\\''s=01;31:*.a'\\!'b=1:", std::string(22, 'x')));
  const outcome fish = colorenv({"-f", "-"}, "*it's 01;31\n.a!b\\ 1\n");
  expect_output(fish, fish_shell("*it\\'s=01;31:*.a!b\\\\=1:", std::string(22, 'x')));
}

TEST(Colorenv, ChoosesTheShellByTheLastOption) {
  const std::string db = "DIR 01;34\n";
  const std::string sh = bourne("di=01;34:", "Ex" + x20);
  const std::string csh = c_shell("di=01;34:", "Ex" + x20);
  const std::string fish = fish_shell("di=01;34:", "Ex" + x20);
  const struct {
    std::vector<std::string> args;
    const std::string &out;
  } cases[] = {
      {{"-"}, sh},
      {{"-c", "-"}, csh},
      {{"-c", "-b", "-"}, sh},
      {{"-b", "-c", "-"}, csh},
      {{"-bc", "-"}, csh},
      {{"-cb", "-"}, sh},
      {{"-ccb", "-"}, sh},
      {{"-", "-c"}, csh},
      {{"-c", "-", "-b"}, sh},
      {{"--csh", "-"}, csh},
      {{"--c-shell", "-"}, csh},
      {{"--c", "-"}, csh},
      {{"--cs", "-"}, csh},
      {{"--c-", "-"}, csh},
      {{"-c", "--sh", "-"}, sh},
      {{"-c", "--s", "-"}, sh},
      {{"-c", "--b", "-"}, sh},
      {{"-c", "--bourne-shell", "-"}, sh},
      {{"-c", "--", "-"}, csh},
      {{"-f", "-"}, fish},
      {{"--fish", "-"}, fish},
      {{"--f", "-"}, fish},
      {{"-cf", "-"}, fish},
      {{"-fc", "-"}, csh},
      {{"-f", "-b", "-"}, sh},
      {{"-b", "-", "--fish"}, fish},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    expect_output(colorenv(c.args, db), c.out);
  }
}

TEST(Colorenv, NearestColoursWithN) {
  const std::string db = "DIR 38;5;30\nLINK 01;38;2;129;161;193\nEXEC 92\nFIFO 38;5;300\n";
  const std::string ls_colors = "di=38;5;30:ln=01;38;2;129;161;193:ex=92:pi=38;5;300:";
  const std::string nearest = bourne(ls_colors, "gxExxxxxCx" + std::string(12, 'x'));
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-"}, bourne(ls_colors, "xxXx" + std::string(18, 'x'))},
      {{"-n", "-"}, nearest},
      {{"-", "--nearest"}, nearest},
      {{"--ne", "-"}, nearest},
      {{"-nc", "-"}, c_shell(ls_colors, "gxExxxxxCx" + std::string(12, 'x'))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    expect_output(colorenv(c.args, db), c.out);
  }
}

TEST(Colorenv, ReportsLinesThatWouldSplitLsColors) {
  scratch_dir dir;
  const std::string db =
      dir.write("db", ".tar:x 01;31\nDIR 01;34\n*a=b 01\nLINK 01:36\n.gz 01;31\n");
  const std::string why =
      ": left out: a ':' in its name or value, or a '=' in its name, would split LS_COLORS\n";
  const outcome got = colorenv({db});
  EXPECT_EQ(got.out, bourne("di=01;34:*.gz=01;31:", "Ex" + x20));
  EXPECT_EQ(got.err, "colorenv: " + db + ": line 1" + why + "colorenv: " + db + ": line 3" + why +
                         "colorenv: " + db + ": line 4" + why);
  EXPECT_EQ(got.status, 0);
  const outcome piped = colorenv({"-c", "-"}, "\n.a:b 1\n");
  EXPECT_EQ(piped.out, c_shell("", std::string(22, 'x')));
  EXPECT_EQ(piped.err, "colorenv: standard input: line 2" + why);
  EXPECT_EQ(piped.status, 0);
}

// Linux takes an environment string of at most 131,072 bytes with its NUL.
TEST(Colorenv, WarnsOfAnLsColorsTooLongForLinux) {
  for (const std::size_t size : {std::size_t{131061}, std::size_t{131062}}) {
    SCOPED_TRACE(size);
    const std::string pattern = "*" + std::string(size - 4, 'n');  // then "=1:"
    const outcome got = colorenv({"-"}, pattern + " 1\n");
    EXPECT_EQ(got.out, bourne(pattern + "=1:", std::string(22, 'x')));
    EXPECT_EQ(got.err, size == 131061 ? ""
                       : "colorenv: LS_COLORS is 131062 bytes long: Linux will refuse to start "
                         "programs with it in the environment (at most 131061)\n");
    EXPECT_EQ(got.status, 0);
  }
}

TEST(Colorenv, WaitsForInputOnANonBlockingStandardInput) {
  run_options options;
  options.input = "DIR 01;34\n";
  options.late_nonblocking_input = true;
  expect_output(run(testing_support::colorenv_path(), {"-"}, options),
                bourne("di=01;34:", "Ex" + x20));
  options.input = "Ex\n";
  const outcome got = run(testing_support::colorconv_path(), {"-"}, options);
  EXPECT_EQ(got.out, "di=01;34:\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

TEST(Colorenv, PermutesOperandsWhateverTheEnvironment) {
  scratch_dir dir;
  const std::string db = dir.write("db", "DIR 01;34\n");
  const outcome got = run("/usr/bin/env",
                          {"POSIXLY_CORRECT=1", testing_support::colorenv_path(), db, "-c"},
                          testing_support::unwrapped());
  expect_output(got, c_shell("di=01;34:", "Ex" + x20));
}

TEST(Colorenv, TakesEverythingAfterDoubleHyphenAsOperands) {
  scratch_dir dir;
  dir.write("-c", "DIR 01;34\n");
  const outcome got = run("/bin/sh",
                          {"-c", "cd \"$1\" && exec \"$0\" -- -c",
                           testing_support::colorenv_path(), dir.path()},
                          testing_support::unwrapped());
  expect_output(got, bourne("di=01;34:", "Ex" + x20));
}

TEST(Colorenv, UsageErrors) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, ""},
      {{"a", "b"}, ""},
      {{"-c"}, ""},
      {{"-", "-"}, ""},
      {{"--"}, ""},
      {{"-h"}, ""},
      {{"-h", "-"}, ""},
      {{"-", "--help"}, ""},
      {{"--he", "-"}, ""},
      {{"-ch", "-"}, ""},
      {{"-x", "-"}, "colorenv: invalid option -- 'x'\n"},
      {{"-bxh", "-"}, "colorenv: invalid option -- 'x'\n"},
      {{"--x", "-"}, "colorenv: unrecognized option '--x'\n"},
      {{"--cshell", "-"}, "colorenv: unrecognized option '--cshell'\n"},
      {{"--=", "-"}, "colorenv: unrecognized option '--='\n"},
      {{"--csh=1", "-"}, "colorenv: option '--csh' doesn't allow an argument\n"},
      {{"--c=1", "-"}, "colorenv: option '--csh' doesn't allow an argument\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    expect_usage(colorenv(c.args, "DIR 01;34\n"), c.message);
  }
}

TEST(Colorenv, NamesItselfAsInvoked) {
  scratch_dir dir;
  const std::string renamed = dir.path() + "/dbenv";
  ASSERT_EQ(::symlink(testing_support::colorenv_path().c_str(), renamed.c_str()), 0);
  outcome got = run(renamed, {"-y"});
  EXPECT_EQ(got.err, "dbenv: invalid option -- 'y'\nusage: dbenv [-bch] [FILE]\n");
  EXPECT_EQ(got.status, 64);
  got = run(renamed, {dir.path() + "/nofile"});
  EXPECT_EQ(got.err, "dbenv: " + dir.path() + "/nofile: " + testing_support::error_text(ENOENT) + "\n\n");

  run_options empty;
  empty.argv0 = "";
  got = run(testing_support::colorenv_path(), {"-q"}, empty);
  EXPECT_EQ(got.err, "colorenv: invalid option -- 'q'\n" + usage);
  EXPECT_EQ(got.status, 64);
}

TEST(Colorenv, ReportsADatabaseThatCannotBeRead) {
  scratch_dir dir;
  const struct {
    std::string operand;
    std::string message;
    int status;
  } cases[] = {
      {"nofile", "nofile: " + testing_support::error_text(ENOENT), ENOENT},
      {dir.path(), dir.path() + ": " + testing_support::error_text(EISDIR), EISDIR},
      {dir.path() + "/nofile/x", dir.path() + "/nofile/x: " + testing_support::error_text(ENOENT),
       ENOENT},
  };
  for (const auto &c : cases) {
    const outcome got = colorenv({c.operand});
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, "colorenv: " + c.message + "\n\n");
    EXPECT_EQ(got.status, c.status);
  }
}

}  // namespace
