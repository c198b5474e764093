// colorenv --check as a user runs it: the FILE:LINE: list on standard
// output, nothing on standard error, and the status that tells a warning.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "run.h"

namespace {

using testing_support::outcome;
using testing_support::run_options;
using testing_support::scratch_dir;

outcome colorenv(const std::vector<std::string> &args, const std::string &input = "") {
  run_options options;
  options.input = input;
  return testing_support::run(testing_support::colorenv_path(), args, options);
}

// --check lists what a user may not mean, in the form editors jump to, and
// prints no commands; warnings make the status 1, notes alone do not.
TEST(Check, ListsWhatADatabaseMayNotMean) {
  scratch_dir dir;
  const std::string db = dir.write(
      "db", "DIR 01;34\nLNIK 01;36\nLINK 01;36\n.tar 01;31\nDIR 01;35\nEXEC 01;38;5;208\n"
            "*.tar 01;33\nSETUID 05;37;41\nDIR 01;3x\nLNK 36\n*README 38;5;1\n");
  const outcome got = colorenv({"--check", db});
  EXPECT_EQ(got.out,
            db + ":2: warning: 'LNIK' is not a keyword: line ignored; did you mean LINK?\n" +
            db + ":5: warning: di is set again (first at line 1): this line wins\n" +
            db + ":6: note: EXEC 01;38;5;208: LSCOLORS has no letter for 38;5;208; the pair is "
                 "Xx, or Bx with -n\n" +
            db + ":7: warning: *.tar is set again (first at line 4): this line wins\n" +
            db + ":8: note: SETUID 05;37;41: LSCOLORS has no letter for 05; the pair is hb\n" +
            db + ":9: warning: left out: '01;3x' is not an attribute list: 'x' is not a digit "
                 "or ';'\n" +
            db + ":10: warning: ln is set again (first at line 3): this line wins\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 1);

  const std::string notes_only = dir.write("notes", "DIR 38;5;33\n");
  const outcome notes = colorenv({"--check", "-c", notes_only});
  EXPECT_EQ(notes.out, notes_only + ":1: note: DIR 38;5;33: LSCOLORS has no letter for 38;5;33; "
                                    "the pair is xx, or Ex with -n\n");
  EXPECT_EQ(notes.status, 0);

  const outcome empty = colorenv({"--check", "-"}, "# nothing\n");
  EXPECT_EQ(empty.out, "standard input: warning: no colour entries: colorenv would set nothing\n");
  EXPECT_EQ(empty.status, 1);

  const std::string pattern = "*" + std::string(131058, 'n');
  const outcome longest = colorenv({"--check", "-"}, "DIR 1\n" + pattern + " 1\n");
  EXPECT_EQ(longest.out, "standard input:2: warning: LS_COLORS passes 131061 bytes here: Linux "
                         "refuses to start programs with it in the environment\n");
  EXPECT_EQ(longest.status, 1);

  for (const char *sample : {"/examples/colors.db", "/examples/theme256.db"}) {
    const outcome checked = colorenv({"--check", std::string(COLORS_SOURCE_DIR) + sample});
    EXPECT_EQ(checked.out.find("warning"), std::string::npos) << checked.out;
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.status, 0);
  }
  const outcome missing = colorenv({"--check", dir.path() + "/nofile"});
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "colorenv: " + dir.path() + "/nofile: " +
                             testing_support::error_text(ENOENT) + "\n");
  EXPECT_EQ(missing.status, ENOENT);
}

}  // namespace
