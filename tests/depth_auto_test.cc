// --depth=auto: each shell picks, as it starts, the LS_COLORS of the depth
// that TERM and COLORTERM name, in the README's lines and the pages'.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/run.h"
#include "tests/shells.h"

namespace {

using namespace shells;
using testing_support::run_options;
using testing_support::source_file;

// --depth=auto in the README's own idioms, which the C shell and fish join
// into one line, gives each shell exactly the LS_COLORS of the depth the
// rule picks, with TERM unset too; GNU ls reads each without a word.
TEST(Shells, DepthAutoPicksTheDepthAsTheShellStarts) {
  const std::string theme = std::string(COLORS_SOURCE_DIR) + "/examples/theme256.db";
  const std::string colorenv = sh_quote(testing_support::colorenv_path());
  std::map<std::string, std::string> expected = ls_colors_at_depths(theme);
  std::map<std::string, std::string> letters = values_at_depths(theme, "LSCOLORS");
  ASSERT_NE(expected["256"], expected["16"]);
  ASSERT_NE(expected["16"], expected["8"]);
  // LSCOLORS follows the colours at 16 and 8.
  ASSERT_EQ(letters["24bit"], letters["256"]);
  ASSERT_NE(letters["256"], letters["16"]);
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
      args.push_back(sh.script + "; printenv LS_COLORS; printenv LSCOLORS");
      const outcome got = run("/usr/bin/env", args, unwrapped());
      EXPECT_EQ(got.out, expected[t.depth] + "\n" + letters[t.depth] + "\n");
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


// The JSON shells, which run nothing that colorenv prints, pick the depth
// in their own language by the same rule, in the lines the README and
// colorenv(1) give; a child gets exactly that depth's LS_COLORS.
TEST(Shells, JsonShellsPickTheDepthByTheSameRule) {
  const std::string theme = std::string(COLORS_SOURCE_DIR) + "/examples/theme256.db";
  std::map<std::string, std::string> expected = ls_colors_at_depths(theme);
  std::map<std::string, std::string> letters = values_at_depths(theme, "LSCOLORS");
  const std::string readme = source_file("README.md");
  const std::string page = source_file("colorenv/colorenv.1");
  scratch_dir dir;
  const std::string program = sh_quote(testing_support::colorenv_path());
  const struct {
    std::string shell, file, text, readme_text;
    std::vector<std::string> args;
  } shells[] = {
      {nu_program(), "config.nu", nushell_depth_idiom(program, sh_quote(theme)) +
                                      "\n^printenv LS_COLORS\n^printenv LSCOLORS\n",
       nushell_depth_idiom("colorenv", "~/.colors"), {"--no-config-file"}},
      {"elvish", "rc.elv",
       elvish_depth_idiom(program, sh_quote(theme)) + "\nprintenv LS_COLORS\nprintenv LSCOLORS\n",
       elvish_depth_idiom("colorenv", "~/.colors"), {"-norc"}},
      {"xonsh", "xonshrc",
       xonsh_depth_idiom(testing_support::colorenv_path(), theme) +
           "printenv LS_COLORS\nprintenv LSCOLORS\n",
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
      EXPECT_EQ(got.out, expected[t.depth] + "\n" + letters[t.depth] + "\n");
      EXPECT_EQ(got.status, 0) << got.err;
    }
  }
}

// The JSON shells' depth lines keep their variables in a block of their
// own: an interactive shell has none of them after its start-up file.
TEST(Shells, JsonShellsDepthLinesLeaveNoVariables) {
  const std::string theme = std::string(COLORS_SOURCE_DIR) + "/examples/theme256.db";
  const std::string program = sh_quote(testing_support::colorenv_path());
  scratch_dir dir;
  const struct {
    std::string shell, file, text;
    std::vector<std::string> args;
    std::string out, err_holds;
  } shells[] = {
      {nu_program(), "config.nu",
       nushell_depth_idiom(program, sh_quote(theme)) +
           "\nprint (scope variables | where name in ['$term' '$depth' '$colorterm'] | length)\n",
       {"--no-config-file"}, "0\n", ""},
      // elvish refuses, before it runs anything, a file that names a
      // variable it does not have.
      {"elvish", "rc.elv", elvish_depth_idiom(program, sh_quote(theme)) + "\necho $term\n",
       {"-norc"}, "", "variable $term not found"},
      {"elvish", "rc.elv", elvish_depth_idiom(program, sh_quote(theme)) + "\necho $depth\n",
       {"-norc"}, "", "variable $depth not found"},
      {"xonsh", "xonshrc",
       xonsh_depth_idiom(testing_support::colorenv_path(), theme) +
           "print([n for n in ('_term', '_colorterm', '_depth', '_colors') if n in globals()])\n",
       {"--no-rc"}, "[]\n", ""},
  };
  for (const auto &sh : shells) {
    SCOPED_TRACE(sh.shell + ": " + sh.text);
    if (!testing_support::have_program(sh.shell)) {
      if (require_clients())
        ADD_FAILURE() << sh.shell << " is not installed";
      continue;
    }
    const std::string file = dir.write(sh.file, sh.text);
    std::vector<std::string> args = {"TERM=xterm", sh.shell};
    args.insert(args.end(), sh.args.begin(), sh.args.end());
    args.push_back(file);
    const outcome got = run("/usr/bin/env", args, unwrapped());
    EXPECT_EQ(got.out, sh.out);
    if (sh.err_holds.empty()) {
      EXPECT_EQ(got.status, 0) << got.err;
    } else {
      EXPECT_NE(got.err.find(sh.err_holds), std::string::npos) << got.err;
    }
  }
}


}  // namespace
