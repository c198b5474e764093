// The lines the README and the pages give, run in real shells as they
// stand there: carrying one variable over into the other, and the sample
// database.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/run.h"
#include "tests/shells.h"

namespace {

using namespace shells;
using testing_support::run_options;
using testing_support::source_file;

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


}  // namespace
