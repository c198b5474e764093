// The completions of bash, fish and zsh offer every option --help lists.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/run.h"
#include "tests/shells.h"

namespace {

using namespace shells;
using testing_support::run_options;
using testing_support::source_file;

// The options that a program's --help lists, short and long.
std::vector<std::string> help_options(const std::string &program) {
  // The list comes from the program itself, so an option added to --help without a completion
  // makes the bash and fish tests fail.
  const outcome help = run(program, {"--help"});
  std::vector<std::string> options;
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) {
    // An option row is indented by two spaces before a short option, or by six before a row that
    // has a long one alone. With position 0, rfind tests only the start of the line.
    if (line.rfind("  -", 0) != 0 && line.rfind("      --", 0) != 0)
      continue;
    std::istringstream words(line);
    // Reading stops at the first word without a dash, so options named later in a description are
    // not collected. A row "  -x, --long=ARG  text" gives "-x" and "--long".
    for (std::string word; words >> word && word[0] == '-';) {
      if (word.back() == ',')
        word.pop_back();
      options.push_back(word.substr(0, word.find('=')));  // --depth=DEPTH
    }
  }
  return options;
}

// The path points into the source tree, so the tests read these files and not installed copies.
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
    // With an empty list the loop below would pass without checking anything.
    ASSERT_GE(options.size(), 4u) << program;
    for (const std::string &option : options) {
      // "--depth" is asked for as "--d", while a short option such as "-c" is already whole.
      const std::string prefix = option.substr(0, option[1] == '-' ? 3 : 2);
      // COMP_WORDS and COMP_CWORD are what bash sets when Tab is pressed; here the script fills
      // them by hand. If sourcing registers no completion, complete -p fails and the && chain
      // prints nothing.
      const outcome got = run(
          "bash", {"--norc", "-c",
                   "source " + sh_quote(completions(std::string(program) + ".bash")) +
                       " && complete -p " + program + " >/dev/null && COMP_WORDS=(" + program +
                       " " + sh_quote(prefix) + ") COMP_CWORD=1 && _" + program +
                       " && printf '%s\\n' \"${COMPREPLY[@]}\""},
          unwrapped());
      // The newlines on both sides demand a whole line, so "-c" is not found inside "--color".
      EXPECT_NE(("\n" + got.out).find("\n" + option + "\n"), std::string::npos)
          << program << " " << prefix << ": " << got.out << got.err;
    }
  }
  scratch_dir dir;
  dir.write("theme.db", "DIR 1\n");
  // Index 2 is the word after -c, and the exact match below also rules out options among the file
  // names.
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
    // complete -C makes fish itself work out the candidates for a command line; the answers to "-"
    // and "--" are searched together.
    const outcome got = run("fish", {"--no-config", "-c",
                                     "source " + sh_quote(completions(std::string(program) +
                                                                      ".fish")) +
                                         "; complete -C '" + program + " -'; complete -C '" +
                                         program + " --'"},
                            unwrapped());
    // fish puts a tab between a candidate and its description, so the match needs the whole option
    // and a description after it.
    for (const std::string &option : help_options(path))
      EXPECT_NE(("\n" + got.out).find("\n" + option + "\t"), std::string::npos)
          << program << " " << option << ": " << got.out << got.err;
  }
}

TEST(Completions, ZshReadsItsFunction) {
  NEED_PROGRAM("zsh");
  // -n makes zsh parse the file without running it, so this covers syntax and not the options
  // offered.
  const outcome got = run("zsh", {"-n", completions("_colorenv")}, unwrapped());
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}


}  // namespace
