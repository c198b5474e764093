// The real consumers of colorenv's output: shells that evaluate it, and
// GNU ls reading the LS_COLORS it sets.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/run.h"

namespace {

using testing_support::outcome;
using testing_support::run;
using testing_support::run_options;
using testing_support::unwrapped;
using testing_support::scratch_dir;
using testing_support::sh_quote;

// Names and values a hostile theme might hold: quotes, expansions, and
// commands that would create a file in the working directory if they ran.
const std::string hostile_db =
    "# every character a shell might act on\n"
    ".it's 01;31\n"
    "*\"dq\" 01;32\n"
    ".$HOME 01;33\n"
    ".`>bq` 01;34\n"
    ".$(>dollar) 01;35\n"
    ".back\\slash 01;36\n"
    ".bang!x!! 01;31\n"
    "*semi;amp&pipe| 1\n"
    "*~tilde*?[a] 1\n"
    ".caf\xc3\xa9 1\n"
    "DIR 01;34\n"
    "LEFTCODE 01;34'$(>v)\n"
    "LINK 01;36\n"
    "EXEC 01;32\n"
    "ENDCODE ;`>w`\n";

const std::string hostile_ls_colors =
    "*.it's=01;31:*\"dq\"=01;32:*.$HOME=01;33:*.`>bq`=01;34:*.$(>dollar)=01;35:"
    "*.back\\slash=01;36:*.bang!x!!=01;31:*semi;amp&pipe|=1:*~tilde*?[a]=1:"
    "*.caf\xc3\xa9=1:di=01;34:lc=01;34'$(>v):ln=01;36:ex=01;32:ec=;`>w`:";
const std::string hostile_lscolors = "ExGxxxxxCxxxxxxxxxxxxx";

// What the shipped sample database sets.
const std::string sample_ls_colors =
    "no=00:fi=00:rs=0:di=01;34:ln=01;36:pi=40;33:so=01;35:bd=40;33;01:cd=40;33;01:"
    "ex=01;32:su=37;41:sg=30;43:tw=30;42:ow=34;42:or=40;31;01:mi=01;05;37;41:"
    "do=01;35:st=37;44:ca=30;41:mh=00:*.tar=01;31:*.tgz=01;31:*.gz=01;31:*.bz2=01;31:"
    "*.xz=01;31:*.zst=01;31:*.zip=01;31:*.deb=01;31:*.rpm=01;31:*.png=01;35:"
    "*.jpg=01;35:*.gif=01;35:*.svg=01;35:*.flac=00;36:*.mp3=00;36:*.ogg=00;36:"
    "*.mp4=01;35:*.mkv=01;35:*.md=00;33:*.pdf=00;33:*.c=00;32:*.h=00;32:"
    "*README=04;33:*Makefile=01;33:*~=00;90:*.bak=00;90:";
const std::string sample_lscolors = "ExGxFxdaCxDaDahbadacec";

// A file of the project's sources, whole.
std::string source_file(const std::string &path) {
  std::ifstream in(std::string(COLORS_SOURCE_DIR) + "/" + path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The LS_COLORS that colorenv gives a database at each fixed depth.
std::map<std::string, std::string> ls_colors_at_depths(const std::string &db) {
  std::map<std::string, std::string> texts;
  for (const char *depth : {"24bit", "256", "16", "8"}) {
    const outcome fixed =
        run(testing_support::colorenv_path(), {"--depth=" + std::string(depth), "-j", db});
    EXPECT_EQ(fixed.status, 0) << depth;
    const std::string key = "\"LS_COLORS\":\"";
    const std::size_t at = fixed.out.find(key) + key.size();
    texts[depth] = fixed.out.substr(at, fixed.out.find('"', at) - at);
  }
  return texts;
}

bool require_clients() { return std::getenv("COLORS_REQUIRE_CLIENTS") != nullptr; }

#define NEED_PROGRAM(name)                                                   \
  do {                                                                       \
    if (!testing_support::have_program(name)) {                              \
      if (require_clients())                                                 \
        FAIL() << name << " is not installed";                               \
      GTEST_SKIP() << name << " is not installed";                           \
    }                                                                        \
  } while (0)

// Runs the script in a fresh working directory and checks that the shell
// ended with both variables exported and holding exactly the texts, and
// that nothing in the database ran.
void expect_evaluated(const std::string &shell, const std::string &script,
                      const std::string &ls_colors, const std::string &lscolors,
                      const scratch_dir &work) {
  const outcome got =
      run(shell, {"-c", "cd " + sh_quote(work.path()) + " && " + script +
                            " && printenv LS_COLORS && printenv LSCOLORS"},
          unwrapped());
  EXPECT_EQ(got.out, ls_colors + "\n" + lscolors + "\n") << shell << ": " << script;
  EXPECT_EQ(got.err, "") << shell << ": " << script;
  EXPECT_EQ(got.status, 0) << shell << ": " << script;
  const outcome listing = run("/bin/ls", {"-A", work.path()}, unwrapped());
  EXPECT_EQ(listing.out, "") << shell << " ran something from the database";
}

class BourneShell : public testing::TestWithParam<const char *> {};

TEST_P(BourneShell, EvaluatesTheOutputExactly) {
  const char *shell = GetParam();
  NEED_PROGRAM(shell);
  scratch_dir dir;
  const std::string db = dir.write("hostile.db", hostile_db);
  scratch_dir work;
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
  const outcome out = run(testing_support::colorenv_path(), {"-c", db});
  ASSERT_EQ(out.status, 0);
  dir.write("saved.csh", out.out);
  scratch_dir work;
  const std::string command = testing_support::colorenv_path() + " -c " + db;
  for (const std::string &script : {"eval \"`" + command + "`\"",
                                    "eval `" + command + "`",
                                    "source " + saved}) {
    const outcome got =
        run(shell, {"-f", "-c", "cd " + work.path() + " && " + script +
                                    " && printenv LS_COLORS && printenv LSCOLORS"},
            unwrapped());
    EXPECT_EQ(got.out, hostile_ls_colors + "\n" + hostile_lscolors + "\n") << script;
    EXPECT_EQ(got.err, "") << script;
    EXPECT_EQ(got.status, 0) << script;
  }
  EXPECT_EQ(run("/bin/ls", {"-A", work.path()}, unwrapped()).out, "");

  // Braces survive the double-quoted idiom, which the documents recommend;
  // unquoted, the C shell would expand them.
  const std::string braces = dir.write("braces.db", "*.{c,h} 00;32\n.a{b 1\n");
  const outcome got = run(shell, {"-f", "-c", "eval \"`" + testing_support::colorenv_path() +
                                                  " -c " + braces +
                                                  "`\" && printenv LS_COLORS"},
                          unwrapped());
  EXPECT_EQ(got.out, "*.{c,h}=00;32:*.a{b=1:\n");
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
  const outcome got = run("/usr/bin/env", {"-u", "LS_COLORS", "-u", "LSCOLORS", shell, "-f", rc},
                          unwrapped());
  EXPECT_EQ(got.out, "after\ndi=01;34:\nEx" + std::string(20, 'x') + "\n");
  EXPECT_EQ(got.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Shells, CShell, testing::Values("csh", "tcsh"), shell_name);

TEST(Shells, FishEvaluatesTheOutputExactly) {
  NEED_PROGRAM("fish");
  scratch_dir dir;
  const std::string db = dir.write("hostile.db", hostile_db);
  scratch_dir work;
  const std::string command = sh_quote(testing_support::colorenv_path()) + " -f " + sh_quote(db);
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

// The shells that read JSON: where each keeps its rc file, the line that
// sets both variables from colorenv --json, and the same typed as a command.
std::string nu_program() {
  const char *path = std::getenv("COLORS_NU");
  return path != nullptr ? path : "nu";
}

std::string json_command(const std::string &db) {
  return sh_quote(testing_support::colorenv_path()) + " --json " + sh_quote(db);
}

// The set-up lines of the README and colorenv(1) for the shells that read
// JSON, for the database at db. Each leaves the variables as they were
// when colorenv prints nothing, and lets the rest of the file run.
std::string nushell_idiom(const std::string &db) {
  return "try { load-env (^" + json_command(db) + " | from json) }";
}

std::string elvish_idiom(const std::string &db) {
  return "try { var colors = (" + json_command(db) +
         " | from-json); set-env LS_COLORS $colors[LS_COLORS]; set-env LSCOLORS "
         "$colors[LSCOLORS] } catch { }";
}

// What the xonsh lines do with colorenv's JSON, in _colors.
const std::string xonsh_setting =
    "if _colors:\n"
    "    _colors = json.loads(_colors)\n"
    "    ${...}.register(\"LS_COLORS\", validate=is_lscolors, convert=LsColors.convert,\n"
    "        detype=lambda lsc, value=_colors[\"LS_COLORS\"]: value if lsc == "
    "LsColors.convert(value) else lsc.detype())\n"
    "    $LS_COLORS, $LSCOLORS = _colors[\"LS_COLORS\"], _colors[\"LSCOLORS\"]\n";

// A Python string literal of text.
std::string python_string(const std::string &text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// How the xonsh lines run colorenv with the arguments between program and
// db: an interactive xonsh's $(...) now and then returns nothing when
// several start at once, so they use Python's own subprocess.
std::string xonsh_run(const std::string &program, const std::string &arguments,
                      const std::string &db) {
  return "try:\n"
         "    _colors = subprocess.run([" + python_string(program) + ", \"--json\", " + arguments +
         "os.path.expanduser(" + python_string(db) + ")],\n"
         "                             stdout=subprocess.PIPE, env=${...}.detype()).stdout\n"
         "except OSError:\n"
         "    _colors = b\"\"\n";
}

// xonsh gives the programs it starts a 16-colour rendering of its own of
// LS_COLORS; registered so, they get the value as it stands while it is
// unchanged.
std::string xonsh_idiom(const std::string &db,
                        const std::string &program = testing_support::colorenv_path()) {
  return "import json, os, subprocess\n"
         "from xonsh.environ import LsColors, is_lscolors\n" +
         xonsh_run(program, "", db) + xonsh_setting;
}

// What a child process of the shell finds in its environment, printed by
// the shell's own way of starting printenv, and that nothing ran.
void expect_child_environment(const outcome &got, const scratch_dir &work,
                              const std::string &what) {
  EXPECT_EQ(got.out, hostile_ls_colors + "\n" + hostile_lscolors + "\n") << what;
  EXPECT_EQ(got.status, 0) << what << ": " << got.err;
  EXPECT_EQ(run("/bin/ls", {"-A", work.path()}, unwrapped()).out, "")
      << what << " ran something from the database";
}

TEST(Shells, NushellLoadsTheJsonExactly) {
  NEED_PROGRAM(nu_program());
  scratch_dir dir;
  const std::string db = dir.write("hostile.db", hostile_db);
  const std::string idiom = nushell_idiom(db);
  const std::string config = dir.write("config.nu", idiom + "\n");
  const std::string print = "^printenv LS_COLORS; ^printenv LSCOLORS";
  scratch_dir work;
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
    const std::string colours = "\x1b[" + std::string(params) + "m";
    const std::size_t at = got.out.find(colours);
    ASSERT_NE(at, std::string::npos) << testing::PrintToString(got.out);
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
  const std::string commands = dir.write(
      "commands", "printenv LS_COLORS > " + result + "; printenv LSCOLORS >> " + result +
                      "; exit\n");
  const outcome interactive = run(
      "/bin/sh", {"-c", cd + "elvish -rc " + sh_quote(rc) + " < " + sh_quote(commands)},
      unwrapped());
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
  const std::string theme =
      dir.write("theme.db", "DIR 01;38;5;68\nLINK 38;2;1;2;3\n.tar 01;31\nEXEC 92\n");
  scratch_dir work;
  const std::string cd = "cd " + sh_quote(work.path()) + " && ";
  const std::string result = dir.path() + "/result";
  const std::string print = "printenv LS_COLORS > " + result + "; printenv LSCOLORS >> " + result;
  for (const auto &[db, ls_colors, lscolors] :
       {std::tuple{hostile, hostile_ls_colors, hostile_lscolors},
        std::tuple{theme, std::string("di=01;38;5;68:ln=38;2;1;2;3:*.tar=01;31:ex=92:"),
                   std::string("Xx" + std::string(20, 'x'))}}) {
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
      std::remove(result.c_str());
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

// A database for which colorenv prints nothing, and what it says of it.
struct unusable_database {
  std::string path, message;
};

// No database yet, an empty one, one refused for its length.
std::vector<unusable_database> unusable_databases(const scratch_dir &dir) {
  const std::string long_db = dir.write("long.db", "*" + std::string(140000, 'n') + " 1\n");
  return {
      {dir.path() + "/missing.db",
       "colorenv: " + dir.path() + "/missing.db: " + testing_support::error_text(ENOENT)},
      {dir.write("empty.db", ""), "colorenv: " + dir.path() + "/empty.db: no colour entries: nothing set"},
      {long_db, "colorenv: " + long_db + ": LS_COLORS would be 140004 bytes long: Linux refuses "
                "to start programs with it in the environment (at most 131061): nothing set"},
  };
}

// A start-up file: the shell that reads it, how, and the line after the
// set-up line, which prints the colours the shell has.
struct start_up_file {
  std::string program;
  std::vector<std::string> args;  // before the file
  std::string name, after;
};

// The file with a set-up line goes on where colorenv prints nothing: the
// line after prints what it prints without the set-up line, and
// colorenv's own message is shown.
void expect_start_up_goes_on(const start_up_file &shell, const std::string &set_up,
                             const unusable_database &db, const scratch_dir &dir) {
  SCOPED_TRACE(shell.program + ": " + set_up);
  if (!testing_support::have_program(shell.program)) {
    if (require_clients())
      ADD_FAILURE() << shell.program << " is not installed";
    return;
  }
  const auto run_file = [&](const std::string &text) {
    const std::string file = dir.write(shell.name, text);
    std::vector<std::string> args = {"LS_COLORS=di=01;36:", "LSCOLORS=Gxfxcxdxbxegedabagacad",
                                     shell.program};
    args.insert(args.end(), shell.args.begin(), shell.args.end());
    args.push_back(file);
    return run("/usr/bin/env", args, unwrapped());
  };
  const outcome before = run_file(shell.after + "\n");
  ASSERT_EQ(before.status, 0) << before.err;
  const outcome got = run_file(set_up + "\n" + shell.after + "\n");
  EXPECT_EQ(got.out, before.out);
  EXPECT_NE(got.err.find(db.message + "\n"), std::string::npos) << got.err;
  EXPECT_EQ(got.status, 0);
}

const start_up_file nushell_file{nu_program(), {"--no-config-file"}, "config.nu",
                                 "print $\"next ($env.LS_COLORS)\""};
const start_up_file elvish_file{"elvish", {"-norc"}, "rc.elv", "echo next (get-env LS_COLORS)"};
const start_up_file xonsh_file{"xonsh", {"--no-rc"}, "xonshrc",
                               "print('next', $LS_COLORS.detype())"};

// The JSON shells' set-up lines go on where colorenv prints nothing, as the
// lines of the README and colorenv(1).
TEST(Shells, JsonSetUpLinesLetTheStartUpFileGoOn) {
  scratch_dir dir;
  const std::string readme = source_file("README.md");
  const std::string page = source_file("colorenv/colorenv.1");
  for (std::string idiom : {nushell_idiom("DB"), elvish_idiom("DB")}) {
    const std::string command = json_command("DB");
    idiom.replace(idiom.find(command), command.size(), "colorenv --json ~/.colors");
    EXPECT_NE(readme.find(idiom), std::string::npos) << "README lacks " << idiom;
    EXPECT_NE(page.find(idiom), std::string::npos) << "colorenv(1) lacks " << idiom;
  }
  {
    const std::string idiom = xonsh_idiom("~/.colors", "colorenv");
    EXPECT_NE(readme.find(idiom), std::string::npos) << "README lacks " << idiom;
    EXPECT_NE(page.find(idiom), std::string::npos) << "colorenv(1) lacks " << idiom;
  }
  for (const unusable_database &db : unusable_databases(dir)) {
    SCOPED_TRACE(db.path);
    expect_start_up_goes_on(nushell_file, nushell_idiom(db.path), db, dir);
    expect_start_up_goes_on(elvish_file, elvish_idiom(db.path), db, dir);
    expect_start_up_goes_on(xonsh_file, xonsh_idiom(db.path), db, dir);
  }
}

// In a multibyte locale such as GBK, a lead byte before a backslash would
// take the backslash into its character, and the ! after it would be read
// as history. The test runs tcsh interactively, where history applies.
TEST(Shells, TcshInAGbkLocaleEvaluatesTheOutputExactly) {
  NEED_PROGRAM("tcsh");
  NEED_PROGRAM("localedef");
  scratch_dir dir;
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
  const std::string db = dir.write("gbk.db", "*\201!x 01;31\n.a\201'b!\201 1\n");
  const std::string result = dir.path() + "/result";
  const std::string script = dir.write(
      "script", "eval \"`" + testing_support::colorenv_path() + " -c " + db +
                    "`\"\nprintenv LS_COLORS > " + result + "\nexit\n");
  const outcome got = run("sh", {"-c", "LOCPATH=" + sh_quote(locales) +
                                           " LC_ALL=zh_CN.GBK exec tcsh -f -i < " +
                                           sh_quote(script)},
                          unwrapped());
  EXPECT_EQ(got.err.find("Event not found"), std::string::npos) << got.err;
  std::ifstream in(result, std::ios::binary);
  std::string value;
  std::getline(in, value);
  EXPECT_EQ(value, "*\201!x=01;31:*.a\201'b!\201=1:");
}

// The cases of --depth=auto's rule, each with the depth it picks.
struct terminal_case {
  std::vector<std::string> env;  // for env(1): -u NAME or NAME=VALUE
  std::string depth;
};

const std::vector<terminal_case> &terminal_cases() {
  static const std::vector<terminal_case> cases = {
      {{"COLORTERM=truecolor", "TERM=xterm"}, "24bit"},
      {{"COLORTERM=24bit", "TERM=vt100"}, "24bit"},
      {{"-u", "COLORTERM", "TERM=xterm-direct"}, "24bit"},
      {{"-u", "COLORTERM", "TERM=xterm-256color"}, "256"},
      {{"COLORTERM=yes", "TERM=screen-256color"}, "256"},
      {{"-u", "COLORTERM", "TERM=linux"}, "8"},
      {{"-u", "COLORTERM", "TERM=dumb"}, "8"},
      {{"-u", "COLORTERM", "TERM=vt220"}, "8"},
      {{"-u", "COLORTERM", "TERM="}, "8"},
      {{"-u", "COLORTERM", "-u", "TERM"}, "8"},
      {{"-u", "COLORTERM", "TERM=xterm"}, "16"},
      {{"-u", "COLORTERM", "TERM=vt100-color"}, "16"},
  };
  return cases;
}

// --depth=auto in the README's own idioms, which the C shell and fish join
// into one line, gives each shell exactly the LS_COLORS of the depth the
// rule picks, with TERM unset too; GNU ls reads each without a word.
TEST(Shells, DepthAutoPicksTheDepthAsTheShellStarts) {
  const std::string theme = std::string(COLORS_SOURCE_DIR) + "/examples/theme256.db";
  const std::string colorenv = sh_quote(testing_support::colorenv_path());
  std::map<std::string, std::string> expected = ls_colors_at_depths(theme);
  ASSERT_NE(expected["256"], expected["16"]);
  ASSERT_NE(expected["16"], expected["8"]);
  const struct {
    std::string shell;
    std::vector<std::string> args;
    std::string script;
  } shells[] = {
      {"dash", {"-c"}, "eval \"$(" + colorenv + " --depth=auto " + sh_quote(theme) + ")\""},
      {"bash", {"-c"}, "eval \"$(" + colorenv + " --depth=auto " + sh_quote(theme) + ")\""},
      {"zsh", {"-c"}, "eval \"$(" + colorenv + " --depth=auto " + sh_quote(theme) + ")\""},
      {"ksh", {"-c"}, "eval \"$(" + colorenv + " --depth=auto " + sh_quote(theme) + ")\""},
      {"csh", {"-f", "-c"}, "eval \"`" + colorenv + " -c --depth=auto " + sh_quote(theme) + "`\""},
      {"tcsh", {"-f", "-c"}, "eval \"`" + colorenv + " -c --depth=auto " + sh_quote(theme) + "`\""},
      {"fish", {"--no-config", "-c"}, "eval (" + colorenv + " -f --depth=auto " + sh_quote(theme) + ")"},
      {"fish", {"--no-config", "-c"}, colorenv + " -f --depth=auto " + sh_quote(theme) + " | source"},
  };
  for (const auto &sh : shells) {
    if (!testing_support::have_program(sh.shell)) {
      if (require_clients())
        ADD_FAILURE() << sh.shell << " is not installed";
      continue;
    }
    for (const terminal_case &t : terminal_cases()) {
      SCOPED_TRACE(sh.shell + ": " + sh.script + " with " + testing::PrintToString(t.env));
      std::vector<std::string> args = t.env;
      args.push_back(sh.shell);
      args.insert(args.end(), sh.args.begin(), sh.args.end());
      args.push_back(sh.script + "; printenv LS_COLORS");
      const outcome got = run("/usr/bin/env", args, unwrapped());
      EXPECT_EQ(got.out, expected[t.depth] + "\n");
      EXPECT_EQ(got.err, "");
      EXPECT_EQ(got.status, 0);
    }
  }
  // Each variant is quoted as the plain output is: a hostile database with
  // colours to map sets exactly its mapped text, and runs nothing.
  scratch_dir dir;
  const std::string hostile = dir.write(
      "hostile.db", hostile_db + ".it's 38;5;30\n*$(>x)! 38;2;1;2;3\n.a{b,c} 91\n");
  for (const auto &[shell, args, command] :
       {std::tuple{std::string("dash"), std::vector<std::string>{"-c"},
                   "eval \"$(" + colorenv + " --depth=auto " + sh_quote(hostile) + ")\""},
        std::tuple{std::string("tcsh"), std::vector<std::string>{"-f", "-c"},
                   "eval \"`" + colorenv + " -c --depth=auto " + sh_quote(hostile) + "`\""},
        std::tuple{std::string("fish"), std::vector<std::string>{"--no-config", "-c"},
                   colorenv + " -f --depth=auto " + sh_quote(hostile) + " | source"}}) {
    if (!testing_support::have_program(shell))
      continue;
    for (const char *depth : {"256", "16", "8"}) {
      SCOPED_TRACE(shell + " at " + depth);
      const outcome fixed = run(testing_support::colorenv_path(),
                                {"--depth=" + std::string(depth), "-j", hostile});
      ASSERT_EQ(fixed.status, 0);
      scratch_dir work;
      std::vector<std::string> env_args = {"-u", "COLORTERM",
                                           std::string("TERM=") + (std::string(depth) == "256"
                                                                       ? "xterm-256color"
                                                                   : std::string(depth) == "16"
                                                                       ? "xterm"
                                                                       : "linux"),
                                           shell};
      env_args.insert(env_args.end(), args.begin(), args.end());
      env_args.push_back("cd " + sh_quote(work.path()) + " && " + command +
                         " && printenv LS_COLORS");
      const outcome got = run("/usr/bin/env", env_args, unwrapped());
      // The JSON string, read back: only \\ and \" are escaped in it here.
      std::string json = fixed.out.substr(fixed.out.find("\"LS_COLORS\":\"") + 13);
      std::string text;
      for (std::size_t i = 0; i < json.size() && json[i] != '"'; ++i)
        text += json[i] == '\\' ? json[++i] : json[i];
      EXPECT_EQ(got.out, text + "\n");
      EXPECT_EQ(got.status, 0) << got.err;
      EXPECT_EQ(run("/bin/ls", {"-A", work.path()}, unwrapped()).out, "");
    }
  }
  for (const auto &[depth, ls_colors] : expected) {
    SCOPED_TRACE(depth);
    const outcome listed =
        run("/bin/sh", {"-c", "LS_COLORS=" + sh_quote(ls_colors) + " exec ls --color=always -d /"},
            unwrapped());
    EXPECT_EQ(listed.err, "");
    EXPECT_EQ(listed.status, 0);
  }
}

// The set-up lines of the JSON shells that pick the depth by --depth=auto's
// rule in the shell's own language, for colorenv at program (as the
// shell runs it) and the database at db (as the shell reads it).
std::string nushell_depth_idiom(const std::string &program, const std::string &db) {
  return "let term = ($env.TERM? | default '')\n"
         "let depth = if ($env.COLORTERM? | default '') in [truecolor 24bit] or ($term | str "
         "contains direct) { '24bit' } else if ($term | str contains 256color) { '256' } else if "
         "$term =~ '^(linux|dumb|vt[0-9]+|)$' { '8' } else { '16' }\n"
         "try { load-env (^" + program + " --json $\"--depth=($depth)\" " + db + " | from json) }";
}

std::string elvish_depth_idiom(const std::string &program, const std::string &db) {
  return "use re; use str; var term = (if (has-env TERM) { get-env TERM } else { put '' }); "
         "var colorterm = (if (has-env COLORTERM) { get-env COLORTERM } else { put '' })\n"
         "var depth = (if (or (has-value [truecolor 24bit] $colorterm) (str:contains $term "
         "direct)) { put 24bit } elif (str:contains $term 256color) { put 256 } elif (re:match "
         "'^(linux|dumb|vt[0-9]+|)$' $term) { put 8 } else { put 16 })\n"
         "try { var colors = (" + program + " --json --depth=$depth " + db +
         " | from-json); set-env LS_COLORS $colors[LS_COLORS]; set-env LSCOLORS "
         "$colors[LSCOLORS] } catch { }";
}

std::string xonsh_depth_idiom(const std::string &program, const std::string &db) {
  return "import json, os, re, subprocess\n"
         "from xonsh.environ import LsColors, is_lscolors\n"
         "_term, _colorterm = ${...}.get(\"TERM\", \"\"), ${...}.get(\"COLORTERM\", \"\")\n"
         "_depth = (\"24bit\" if _colorterm in (\"truecolor\", \"24bit\") or \"direct\" in _term "
         "else \"256\" if \"256color\" in _term\n"
         "          else \"8\" if re.fullmatch(\"linux|dumb|vt[0-9]+|\", _term) else \"16\")\n" +
         xonsh_run(program, "\"--depth=\" + _depth, ", db) + xonsh_setting;
}

// The JSON shells, which run nothing that colorenv prints, pick the depth
// in their own language by the same rule, in the lines the README and
// colorenv(1) give; a child gets exactly that depth's LS_COLORS.
TEST(Shells, JsonShellsPickTheDepthByTheSameRule) {
  const std::string theme = std::string(COLORS_SOURCE_DIR) + "/examples/theme256.db";
  std::map<std::string, std::string> expected = ls_colors_at_depths(theme);
  const std::string readme = source_file("README.md");
  const std::string page = source_file("colorenv/colorenv.1");
  scratch_dir dir;
  const std::string program = sh_quote(testing_support::colorenv_path());
  const struct {
    std::string shell, file, text, readme_text;
    std::vector<std::string> args;
  } shells[] = {
      {nu_program(), "config.nu", nushell_depth_idiom(program, sh_quote(theme)) +
                                      "\n^printenv LS_COLORS\n",
       nushell_depth_idiom("colorenv", "~/.colors"), {"--no-config-file"}},
      {"elvish", "rc.elv", elvish_depth_idiom(program, sh_quote(theme)) + "\nprintenv LS_COLORS\n",
       elvish_depth_idiom("colorenv", "~/.colors"), {"-norc"}},
      {"xonsh", "xonshrc",
       xonsh_depth_idiom(testing_support::colorenv_path(), theme) + "printenv LS_COLORS\n",
       xonsh_depth_idiom("colorenv", "~/.colors"), {"--no-rc"}},
  };
  for (const auto &sh : shells) {
    SCOPED_TRACE(sh.shell);
    EXPECT_NE(readme.find(sh.readme_text), std::string::npos) << "README lacks " << sh.readme_text;
    EXPECT_NE(page.find(sh.readme_text), std::string::npos) << "colorenv(1) lacks "
                                                            << sh.readme_text;
    if (!testing_support::have_program(sh.shell)) {
      if (require_clients())
        ADD_FAILURE() << sh.shell << " is not installed";
      continue;
    }
    const std::string file = dir.write(sh.file, sh.text);
    for (const terminal_case &t : terminal_cases()) {
      SCOPED_TRACE(testing::PrintToString(t.env));
      std::vector<std::string> args = t.env;
      args.push_back(sh.shell);
      args.insert(args.end(), sh.args.begin(), sh.args.end());
      args.push_back(file);
      const outcome got = run("/usr/bin/env", args, unwrapped());
      EXPECT_EQ(got.out, expected[t.depth] + "\n");
      EXPECT_EQ(got.status, 0) << got.err;
    }
  }
}

// Every other set-up line goes on too: the sh, csh and fish lines, with
// --depth=auto and without, and the JSON shells' lines that pick a depth.
TEST(Shells, EverySetUpLineLetsTheStartUpFileGoOn) {
  scratch_dir dir;
  const std::string colorenv = testing_support::colorenv_path();
  const start_up_file sh_files[] = {{"dash", {}, "profile", "echo next $LS_COLORS"},
                                    {"bash", {"--norc"}, "bashrc", "echo next $LS_COLORS"}};
  const start_up_file csh_files[] = {{"csh", {"-f"}, "cshrc", "echo next $LS_COLORS:q"},
                                     {"tcsh", {"-f"}, "tcshrc", "echo next $LS_COLORS:q"}};
  const start_up_file fish_file{"fish", {"--no-config"}, "config.fish", "echo next $LS_COLORS"};
  for (const unusable_database &db : unusable_databases(dir)) {
    SCOPED_TRACE(db.path);
    for (const std::string depth : {"", " --depth=auto"}) {
      for (const start_up_file &sh : sh_files)
        expect_start_up_goes_on(sh, "eval \"$(" + colorenv + depth + " " + db.path + ")\"", db,
                                dir);
      for (const start_up_file &csh : csh_files)
        expect_start_up_goes_on(csh, "eval \"`" + colorenv + " -c" + depth + " " + db.path + "`\"",
                                db, dir);
      expect_start_up_goes_on(fish_file, colorenv + " -f" + depth + " " + db.path + " | source", db,
                              dir);
    }
    expect_start_up_goes_on(nushell_file, nushell_depth_idiom(colorenv, db.path), db, dir);
    expect_start_up_goes_on(elvish_file, elvish_depth_idiom(colorenv, db.path), db, dir);
    expect_start_up_goes_on(xonsh_file, xonsh_depth_idiom(testing_support::colorenv_path(), db.path),
                            db, dir);
  }
}

// The idioms the README and colorconv(1) give for carrying one variable over
// into the other, as they stand there, in real shells: the variable they
// set is left as it was when the one they read is unset, empty or already
// of the other form, and the line after them runs.
TEST(Shells, ConversionIdiomsLeaveTheVariableWhenTheyCannotConvert) {
  const struct {
    std::vector<std::string> shells;
    std::string idiom;
    std::string from, to;
    std::string good_value, other_form, converted;
  } idioms[] = {
      {{"dash", "bash", "zsh", "ksh"},
       "value=$(printenv LS_COLORS | colorconv -) && case $value in *=*) ;; *) "
       "LSCOLORS=$value; export LSCOLORS ;; esac",
       "LS_COLORS", "LSCOLORS", "di=01;34:", "Exfxcxdxbxegedabagacad", "Ex" + std::string(20, 'x')},
      {{"dash", "bash", "zsh", "ksh"},
       "value=$(printenv LSCOLORS | colorconv -) && case $value in *=*) "
       "LS_COLORS=$value; export LS_COLORS ;; esac",
       "LSCOLORS", "LS_COLORS", "Ex", "di=01;34:", "di=01;34:ln=35:so=32:pi=33:ex=31:bd=34;46:"
       "cd=34;43:su=30;41:sg=30;46:tw=30;42:ow=30;43:st=01;34:"},
      {{"csh", "tcsh"},
       "set value=\"`printenv LS_COLORS | colorconv -`\"; if (\"$value\" != \"\" && \"$value\" "
       "!~ *=*) setenv LSCOLORS \"$value\"",
       "LS_COLORS", "LSCOLORS", "di=01;34:", "Exfxcxdxbxegedabagacad", "Ex" + std::string(20, 'x')},
      {{"csh", "tcsh"},
       "set value=\"`printenv LSCOLORS | colorconv -`\"; if (\"$value\" =~ *=*) setenv LS_COLORS "
       "\"$value\"",
       "LSCOLORS", "LS_COLORS", "Ex", "di=01;34:", "di=01;34:ln=35:so=32:pi=33:ex=31:bd=34;46:"
       "cd=34;43:su=30;41:sg=30;46:tw=30;42:ow=30;43:st=01;34:"},
  };
  const std::string readme = source_file("README.md");
  std::string page = source_file("colorconv/colorconv.1");
  // The page writes a backslash as \e.
  for (std::size_t at = page.find("\\e"); at != std::string::npos; at = page.find("\\e", at + 1))
    page.replace(at, 2, "\\");
  const std::string bin = testing_support::colorconv_path();
  const std::string path = bin.substr(0, bin.rfind('/')) + ":/usr/bin:/bin";
  const std::string refusal = "colorconv: the value is empty: nothing to convert\n";
  for (const auto &i : idioms) {
    EXPECT_NE(readme.find(i.idiom), std::string::npos) << "README lacks " << i.idiom;
    EXPECT_NE(page.find(i.idiom), std::string::npos) << "colorconv(1) lacks " << i.idiom;
    // The variable set keeps a value that its own readers take.
    const std::string kept = i.to == "LSCOLORS" ? "Gxfxcxdxbxegedabagacad" : "di=01;36:";
    const struct {
      std::string state;
      std::vector<std::string> env;
      std::string result, err;
    } states[] = {
        {"unset", {"-u", i.from}, kept, refusal},
        {"empty", {i.from + "="}, kept, refusal},
        {"of the other form", {i.from + "=" + i.other_form}, kept, ""},
        {"set", {i.from + "=" + i.good_value}, i.converted, ""},
    };
    for (const std::string &shell : i.shells) {
      if (!testing_support::have_program(shell)) {
        if (require_clients())
          ADD_FAILURE() << shell << " is not installed";
        continue;
      }
      for (const auto &state : states) {
        // tcsh reads LSCOLORS itself, and refuses to start with an LS_COLORS
        // text in it.
        if (shell == "tcsh" && i.from == "LSCOLORS" && state.state == "of the other form")
          continue;
        SCOPED_TRACE(shell + ", " + i.from + " " + state.state + ": " + i.idiom);
        std::vector<std::string> args = state.env;
        args.insert(args.end(), {"PATH=" + path, i.to + "=" + kept, shell});
        if (shell == "csh" || shell == "tcsh")
          args.push_back("-f");
        args.insert(args.end(), {"-c", i.idiom + "\nprintenv " + i.to + "\necho next"});
        const outcome got = run("/usr/bin/env", args, unwrapped());
        EXPECT_EQ(got.out, state.result + "\nnext\n");
        EXPECT_EQ(got.err, state.err);
        EXPECT_EQ(got.status, 0);
      }
    }
  }
}

TEST(SampleDatabase, SetsBothVariablesExactly) {
  const std::string sample = std::string(COLORS_SOURCE_DIR) + "/examples/colors.db";
  const std::string script = "eval \"$(" + sh_quote(testing_support::colorenv_path()) + " " +
                             sh_quote(sample) + ")\" && printenv LS_COLORS && printenv LSCOLORS";
  const outcome got = run("/bin/sh", {"-c", script}, unwrapped());
  EXPECT_EQ(got.out, sample_ls_colors + "\n" + sample_lscolors + "\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

TEST(GnuLs, ColoursFilesWithTheDatabaseAttributes) {
  NEED_PROGRAM("ls");
  const outcome version = run("/bin/sh", {"-c", "ls --version"}, unwrapped());
  if (version.out.find("GNU coreutils") == std::string::npos) {
    if (require_clients())
      FAIL() << "ls is not GNU ls";
    GTEST_SKIP() << "ls is not GNU ls";
  }
  scratch_dir dir;
  const std::string db = dir.write("ls.db",
                                   "NORMAL 00\nFILE 00\nDIR 01;34\nLINK 01;36\n"
                                   "EXEC 01;32\nFIFO 40;33\n.tar 01;31\n");
  scratch_dir files;
  ASSERT_EQ(::mkdir((files.path() + "/sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("sub", (files.path() + "/link").c_str()), 0);
  ASSERT_EQ(::mkfifo((files.path() + "/fifo").c_str(), 0644), 0);
  files.write("tool", "#!/bin/sh\n");
  ASSERT_EQ(::chmod((files.path() + "/tool").c_str(), 0755), 0);
  files.write("backup.tar", "");

  const std::string script = "eval \"$(" + sh_quote(testing_support::colorenv_path()) +
                             " " + sh_quote(db) + ")\" && cd " + sh_quote(files.path()) +
                             " && ls --color=always -1";
  const outcome got = run("/bin/sh", {"-c", script}, unwrapped());
  ASSERT_EQ(got.status, 0) << got.err;
  for (const char *coloured : {"\x1b[01;34msub\x1b[0m", "\x1b[01;36mlink\x1b[0m",
                               "\x1b[01;32mtool\x1b[0m", "\x1b[40;33mfifo\x1b[0m",
                               "\x1b[01;31mbackup.tar\x1b[0m"})
    EXPECT_NE(got.out.find(coloured), std::string::npos)
        << testing::PrintToString(coloured) << " not in " << testing::PrintToString(got.out);
}

// The options that a program's --help lists, short and long.
std::vector<std::string> help_options(const std::string &program) {
  const outcome help = run(program, {"--help"});
  std::vector<std::string> options;
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  -", 0) != 0 && line.rfind("      --", 0) != 0)
      continue;
    std::istringstream words(line);
    for (std::string word; words >> word && word[0] == '-';) {
      if (word.back() == ',')
        word.pop_back();
      options.push_back(word.substr(0, word.find('=')));  // --depth=DEPTH
    }
  }
  return options;
}

std::string completions(const std::string &name) {
  return std::string(COLORS_SOURCE_DIR) + "/packaging/completions/" + name;
}

// bash, through the completion function it is given: every option, each
// from its own first letters, and file names for colorenv's FILE.
TEST(Completions, BashOffersEveryOption) {
  NEED_PROGRAM("bash");
  for (const char *program : {"colorconv", "colorenv"}) {
    const std::string path = std::string(program) == "colorenv" ? testing_support::colorenv_path()
                                                                : testing_support::colorconv_path();
    const std::vector<std::string> options = help_options(path);
    ASSERT_GE(options.size(), 4u) << program;
    for (const std::string &option : options) {
      const std::string prefix = option.substr(0, option[1] == '-' ? 3 : 2);
      const outcome got = run(
          "bash", {"--norc", "-c",
                   "source " + sh_quote(completions(std::string(program) + ".bash")) +
                       " && complete -p " + program + " >/dev/null && COMP_WORDS=(" + program +
                       " " + sh_quote(prefix) + ") COMP_CWORD=1 && _" + program +
                       " && printf '%s\\n' \"${COMPREPLY[@]}\""},
          unwrapped());
      EXPECT_NE(("\n" + got.out).find("\n" + option + "\n"), std::string::npos)
          << program << " " << prefix << ": " << got.out << got.err;
    }
  }
  scratch_dir dir;
  dir.write("theme.db", "DIR 1\n");
  const outcome files = run(
      "bash", {"--norc", "-c",
               "cd " + sh_quote(dir.path()) + " && source " +
                   sh_quote(completions("colorenv.bash")) +
                   " && COMP_WORDS=(colorenv -c th) COMP_CWORD=2 && _colorenv && "
                   "printf '%s\\n' \"${COMPREPLY[@]}\""},
      unwrapped());
  EXPECT_EQ(files.out, "theme.db\n");
}

TEST(Completions, FishOffersEveryOption) {
  NEED_PROGRAM("fish");
  for (const char *program : {"colorconv", "colorenv"}) {
    const std::string path = std::string(program) == "colorenv" ? testing_support::colorenv_path()
                                                                : testing_support::colorconv_path();
    const outcome got = run("fish", {"--no-config", "-c",
                                     "source " + sh_quote(completions(std::string(program) +
                                                                      ".fish")) +
                                         "; complete -C '" + program + " -'; complete -C '" +
                                         program + " --'"},
                            unwrapped());
    for (const std::string &option : help_options(path))
      EXPECT_NE(("\n" + got.out).find("\n" + option + "\t"), std::string::npos)
          << program << " " << option << ": " << got.out << got.err;
  }
}

TEST(Completions, ZshReadsItsFunction) {
  NEED_PROGRAM("zsh");
  const outcome got = run("zsh", {"-n", completions("_colorenv")}, unwrapped());
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

}  // namespace
