// Shells that evaluate colorenv's output: every shell of each syntax sets
// both variables to exactly the database's texts and runs nothing in them,
// hostile names and values included; the JSON shells and their children
// too.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "tests/run.h"
#include "tests/shells.h"

namespace {

using namespace shells;
using testing_support::run_options;
using testing_support::source_file;

// The parameter is the shell's program name, looked up in PATH.
class BourneShell : public testing::TestWithParam<const char *> {};

TEST_P(BourneShell, EvaluatesTheOutputExactly) {
  const char *shell = GetParam();
  NEED_PROGRAM(shell);
  // The database and the shell's working directory are kept apart: a command from hostile_db such
  // as $(>dollar) would create its file in work, which expect_evaluated requires to be empty at
  // the end.
  scratch_dir dir;
  const std::string db = dir.write("hostile.db", hostile_db);
  scratch_dir work;
  // The double quotes hand the output to eval as one word, with no splitting or file name
  // expansion before it is parsed.
  const std::string script =
      "eval \"$(" + sh_quote(testing_support::colorenv_path()) + " " + sh_quote(db) + ")\"";
  expect_evaluated(shell, script, hostile_ls_colors, hostile_lscolors, work);
}

// Each test is named after its shell.
std::string shell_name(const testing::TestParamInfo<const char *> &info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Shells, BourneShell, testing::Values("dash", "bash", "zsh", "ksh"),
                         shell_name);

class CShell : public testing::TestWithParam<const char *> {};

TEST_P(CShell, EvaluatesTheOutputExactly) {
  const char *shell = GetParam();
  NEED_PROGRAM(shell);
  scratch_dir dir;
  const std::string db = dir.write("hostile.db", hostile_db);
  const std::string saved = dir.path() + "/saved.csh";
  // colorenv runs here directly, under COLORS_TEST_WRAPPER where that is set; its output is kept
  // so that the loop can also source it as a file.
  const outcome out = run(testing_support::colorenv_path(), {"-c", db});
  ASSERT_EQ(out.status, 0);
  dir.write("saved.csh", out.out);
  scratch_dir work;
  // The paths go into the scripts without quotes of their own, so they must hold no character the
  // C shell acts on.
  const std::string command = testing_support::colorenv_path() + " -c " + db;
  for (const std::string &script : {"eval \"`" + command + "`\"",
                                    "eval `" + command + "`",
                                    "source " + saved}) {
    // -f keeps the user's own start-up file out of the result.
    const outcome got =
        run(shell, {"-f", "-c", "cd " + work.path() + " && " + script +
                                    " && printenv LS_COLORS && printenv LSCOLORS"},
            unwrapped());
    EXPECT_EQ(got.out, hostile_ls_colors + "\n" + hostile_lscolors + "\n") << script;
    EXPECT_EQ(got.err, "") << script;
    EXPECT_EQ(got.status, 0) << script;
  }
  // One listing covers all three scripts, which share the directory.
  EXPECT_EQ(run("/bin/ls", {"-A", work.path()}, unwrapped()).out, "");

  // Braces survive the double-quoted idiom, which the documents recommend;
  // unquoted, the C shell would expand them.
  const std::string braces = dir.write("braces.db", "*.{c,h} 00;32\n.a{b 1\n");
  const outcome got = run(shell, {"-f", "-c", "eval \"`" + testing_support::colorenv_path() +
                                                  " -c " + braces +
                                                  "`\" && printenv LS_COLORS"},
                          unwrapped());
  // A name with a leading dot gains a star, so .a{b becomes *.a{b, and the five entries from su to
  // st are those colorenv adds where the database sets none.
  EXPECT_EQ(got.out, "*.{c,h}=00;32:*.a{b=1:su=37;41:sg=30;43:tw=30;42:ow=34;42:st=37;44:\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

// A tcsh start-up file that sets the colours from a database with CLRTOEOL
// goes on after the line, and the variables are set.
TEST_P(CShell, StartUpFileGoesOnPastClrtoeol) {
  const char *shell = GetParam();
  NEED_PROGRAM(shell);
  scratch_dir dir;
  const std::string db = dir.write("cl.db", "DIR 01;34\nCLRTOEOL \\e[K\n");
  const std::string rc = dir.write(
      "rc", "eval \"`" + testing_support::colorenv_path() + " -c " + db + "`\"\necho after\n"
            "printenv LS_COLORS\nprintenv LSCOLORS\n");
  // env removes inherited values, so what printenv shows can only come from the file.
  const outcome got = run("/usr/bin/env", {"-u", "LS_COLORS", "-u", "LSCOLORS", shell, "-f", rc},
                          unwrapped());
  // CLRTOEOL leaves no entry in LS_COLORS. LSCOLORS is 22 characters: Ex for DIR, six unset pairs
  // as twelve x, and the four pairs hbadacec for su, sg, tw and ow.
  EXPECT_EQ(got.out, "after\ndi=01;34:su=37;41:sg=30;43:tw=30;42:ow=34;42:st=37;44:\nEx" +
                         std::string(12, 'x') + "hbadacec\n");
  EXPECT_EQ(got.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Shells, CShell, testing::Values("csh", "tcsh"), shell_name);

TEST(Shells, FishEvaluatesTheOutputExactly) {
  NEED_PROGRAM("fish");
  scratch_dir dir;
  const std::string db = dir.write("hostile.db", hostile_db);
  scratch_dir work;
  // sh_quote's '\'' reads the same in fish, which also takes \' outside quotes as a plain quote.
  const std::string command = sh_quote(testing_support::colorenv_path()) + " -f " + sh_quote(db);
  // fish splits the substitution at newlines and eval joins the pieces with spaces, so the output
  // must also parse as a single line.
  for (const std::string &script : {command + " | source", "eval (" + command + ")"}) {
    const outcome got = run("fish", {"--no-config", "-c",
                                     "cd " + sh_quote(work.path()) + "; and " + script +
                                         "; and printenv LS_COLORS; and printenv LSCOLORS"},
                            unwrapped());
    EXPECT_EQ(got.out, hostile_ls_colors + "\n" + hostile_lscolors + "\n") << script;
    EXPECT_EQ(got.err, "") << script;
    EXPECT_EQ(got.status, 0) << script;
  }
  EXPECT_EQ(run("/bin/ls", {"-A", work.path()}, unwrapped()).out, "")
      << "fish ran something from the database";
}


TEST(Shells, NushellLoadsTheJsonExactly) {
  NEED_PROGRAM(nu_program());
  scratch_dir dir;
  const std::string db = dir.write("hostile.db", hostile_db);
  const std::string idiom = nushell_idiom(db);
  const std::string config = dir.write("config.nu", idiom + "\n");
  // The caret starts the external printenv, so the check sees what nushell passes to a child, not
  // its own table.
  const std::string print = "^printenv LS_COLORS; ^printenv LSCOLORS";
  scratch_dir work;
  // sh changes directory before nushell starts, so config.nu too is evaluated in the watched
  // directory.
  const std::string cd = "cd " + sh_quote(work.path()) + " && ";
  expect_child_environment(
      run("/bin/sh", {"-c", cd + sh_quote(nu_program()) + " --config " + sh_quote(config) +
                                " -c " + sh_quote(print)},
          unwrapped()),
      work, "config.nu");
  expect_child_environment(
      run("/bin/sh", {"-c", cd + sh_quote(nu_program()) + " --no-config-file -c " +
                                sh_quote(idiom + "; " + print)},
          unwrapped()),
      work, "load-env typed");
}

// nushell's own ls colours names by LS_COLORS.
TEST(Shells, NushellLsDrawsNamesInTheDatabaseColours) {
  NEED_PROGRAM(nu_program());
  scratch_dir dir;
  const std::string db = dir.write("ls.db", "DIR 01;34\n.tar 04;31\n");
  scratch_dir files;
  ASSERT_EQ(::mkdir((files.path() + "/sub").c_str(), 0755), 0);
  files.write("backup.tar", "");
  // Standard output is a file here, not a terminal, so the command switches colouring on itself.
  const outcome got = run(
      "/bin/sh",
      {"-c", "cd " + sh_quote(files.path()) + " && " + sh_quote(nu_program()) +
                 " --no-config-file -c " +
                 sh_quote("$env.config.use_ansi_coloring = true; " + nushell_idiom(db) +
                          "; ls | table")},
      unwrapped());
  ASSERT_EQ(got.status, 0) << got.err;
  // Each name comes after its colours and, in this release, a hyperlink.
  for (const auto &[name, params] : {std::pair{"sub", "1;34"}, std::pair{"backup.tar", "4;31"}}) {
    // nushell drops the leading zero: 01;34 in the database is drawn as 1;34.
    const std::string colours = "\x1b[" + std::string(params) + "m";
    const std::size_t at = got.out.find(colours);
    ASSERT_NE(at, std::string::npos) << testing::PrintToString(got.out);
    // The search starts at the colours, so the name must follow them; it sits between the end of
    // the link's opening sequence and the start of the one that closes it.
    const std::size_t named = got.out.find(std::string("\x1b\\") + name + "\x1b]8;;", at);
    EXPECT_NE(named, std::string::npos) << testing::PrintToString(got.out.substr(at, 80));
  }
}

TEST(Shells, ElvishSetsTheJsonExactly) {
  NEED_PROGRAM("elvish");
  scratch_dir dir;
  const std::string db = dir.write("hostile.db", hostile_db);
  const std::string idiom = elvish_idiom(db);
  const std::string rc = dir.write("rc.elv", idiom + "\n");
  scratch_dir work;
  const std::string cd = "cd " + sh_quote(work.path()) + " && ";
  // The rc file is read by an interactive shell, here one fed its commands.
  const std::string result = dir.path() + "/result";
  // The values go to a file in dir: standard output may carry the interactive shell's prompts, and
  // work must stay empty.
  const std::string commands = dir.write(
      "commands", "printenv LS_COLORS > " + result + "; printenv LSCOLORS >> " + result +
                      "; exit\n");
  const outcome interactive = run(
      "/bin/sh", {"-c", cd + "elvish -rc " + sh_quote(rc) + " < " + sh_quote(commands)},
      unwrapped());
  // The file's text takes the place of captured output, so expect_child_environment can check it
  // like the other run; a missing file reads as empty and fails there.
  std::ifstream in(result, std::ios::binary);
  outcome from_rc{std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                  interactive.err, interactive.status};
  expect_child_environment(from_rc, work, "rc.elv");
  expect_child_environment(
      run("/bin/sh", {"-c", cd + "elvish -norc -c " +
                                sh_quote(idiom + "; printenv LS_COLORS; printenv LSCOLORS")},
          unwrapped()),
      work, "the idiom typed");
}

// xonsh reads LS_COLORS into a table of its own, and would give programs
// its own 16-colour rendering of it; the set-up line has them get the
// value as it stands, 256-colour and 24-bit entries included, in an
// interactive shell and with its colour style changed too.
TEST(Shells, XonshGivesChildrenTheExactValue) {
  NEED_PROGRAM("xonsh");
  scratch_dir dir;
  const std::string hostile = dir.write("hostile.db", hostile_db);
  // 38;5;68 is a 256-colour entry and 38;2;1;2;3 a 24-bit one, which a 16-colour rendering would
  // change.
  const std::string theme =
      dir.write("theme.db", "DIR 01;38;5;68\nLINK 38;2;1;2;3\n.tar 01;31\nEXEC 92\n");
  scratch_dir work;
  const std::string cd = "cd " + sh_quote(work.path()) + " && ";
  const std::string result = dir.path() + "/result";
  const std::string print = "printenv LS_COLORS > " + result + "; printenv LSCOLORS >> " + result;
  // Two databases by three ways of starting xonsh make six runs. In the theme's LSCOLORS the first
  // pair is Xx and the next six are the unset xx, so LINK and EXEC show no colour there.
  for (const auto &[db, ls_colors, lscolors] :
       {std::tuple{hostile, hostile_ls_colors, hostile_lscolors},
        std::tuple{theme, std::string("di=01;38;5;68:ln=38;2;1;2;3:*.tar=01;31:ex=92:su=37;41:"
                                      "sg=30;43:tw=30;42:ow=34;42:st=37;44:"),
                   std::string("Xx" + std::string(12, 'x') + "hbadacec")}}) {
    const std::string rc = dir.write("xonshrc", xonsh_idiom(db));
    for (const auto &[what, command] :
         {std::pair{std::string(".xonshrc"),
                    "xonsh --rc " + sh_quote(rc) + " -i -c " + sh_quote(print)},
          std::pair{std::string("another colour style"),
                    "xonsh --rc " + sh_quote(rc) + " -i -c " +
                        sh_quote("$XONSH_COLOR_STYLE = 'monokai'\n" + print)},
          std::pair{std::string("the idiom typed"),
                    "xonsh --no-rc -c " + sh_quote(xonsh_idiom(db) + print)}}) {
      SCOPED_TRACE(what + " with " + db);
      // Without this a run that writes nothing would pass on the values left by the one before.
      std::remove(result.c_str());
      // The order matters: standard error first takes over the captured output, then standard
      // output is dropped, so ran.out holds the error text for the failure messages.
      const outcome ran = run("/bin/sh", {"-c", cd + command + " 2>&1 >/dev/null"}, unwrapped());
      EXPECT_EQ(ran.status, 0) << ran.out;
      std::ifstream in(result, std::ios::binary);
      const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(got, ls_colors + "\n" + lscolors + "\n") << ran.out;
    }
  }
  EXPECT_EQ(run("/bin/ls", {"-A", work.path()}, unwrapped()).out, "")
      << "xonsh ran something from the database";
}


// In a multibyte locale such as GBK, a lead byte before a backslash would
// take the backslash into its character, and the ! after it would be read
// as history. The test runs tcsh interactively, where history applies.
TEST(Shells, TcshInAGbkLocaleEvaluatesTheOutputExactly) {
  NEED_PROGRAM("tcsh");
  NEED_PROGRAM("localedef");
  scratch_dir dir;
  // The locale is built in the test's directory and found through LOCPATH, so nothing is installed
  // on the system.
  const std::string locales = dir.path() + "/locales";
  const outcome made = run("sh", {"-c", "mkdir -p " + sh_quote(locales) +
                                            " && localedef -i zh_CN -f GBK " +
                                            sh_quote(locales + "/zh_CN.GBK")},
                           unwrapped());
  if (made.status != 0) {
    if (require_clients())
      FAIL() << "localedef cannot build zh_CN.GBK: " << made.err;
    GTEST_SKIP() << "localedef cannot build zh_CN.GBK";
  }
  // Octal 201, or 0x81, is a GBK lead byte and the backslash, 0x5c, a valid second byte. It stands
  // before a !, before a quote and at the end of a name, the places where an escape or a closing
  // quote could follow.
  const std::string db = dir.write("gbk.db", "*\201!x 01;31\n.a\201'b!\201 1\n");
  const std::string result = dir.path() + "/result";
  const std::string script = dir.write(
      "script", "eval \"`" + testing_support::colorenv_path() + " -c " + db +
                    "`\"\nprintenv LS_COLORS > " + result + "\nexit\n");
  // -i makes tcsh interactive although its input is a file. colorenv, started by it, inherits the
  // same locale.
  const outcome got = run("sh", {"-c", "LOCPATH=" + sh_quote(locales) +
                                           " LC_ALL=zh_CN.GBK exec tcsh -f -i < " +
                                           sh_quote(script)},
                          unwrapped());
  // Just this message is looked for, since an interactive shell may write other things to standard
  // error.
  EXPECT_EQ(got.err.find("Event not found"), std::string::npos) << got.err;
  std::ifstream in(result, std::ios::binary);
  std::string value;
  std::getline(in, value);
  EXPECT_EQ(value, "*\201!x=01;31:*.a\201'b!\201=1:su=37;41:sg=30;43:tw=30;42:ow=34;42:st=37;44:");
}

}  // namespace
