// GNU ls reading the LS_COLORS that colorenv sets.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/run.h"
#include "tests/shells.h"

namespace {

using namespace shells;
using testing_support::run_options;
using testing_support::source_file;

TEST(GnuLs, ColoursFilesWithTheDatabaseAttributes) {
  NEED_PROGRAM("ls");
  // Other implementations of ls may reject --version or name themselves differently, so the text
  // of the output decides and the exit status is not looked at.
  const outcome version = run("/bin/sh", {"-c", "ls --version"}, unwrapped());
  if (version.out.find("GNU coreutils") == std::string::npos) {
    // Where require_clients() holds, a missing GNU ls fails the test instead of skipping it.
    if (require_clients())
      FAIL() << "ls is not GNU ls";
    GTEST_SKIP() << "ls is not GNU ls";
  }
  scratch_dir dir;
  const std::string db = dir.write("ls.db",
                                   "NORMAL 00\nFILE 00\nDIR 01;34\nLINK 01;36\n"
                                   "EXEC 01;32\nFIFO 40;33\n.tar 01;31\n");
  // The listed files get a directory of their own, so ls.db does not turn up in the listing.
  scratch_dir files;
  ASSERT_EQ(::mkdir((files.path() + "/sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("sub", (files.path() + "/link").c_str()), 0);
  ASSERT_EQ(::mkfifo((files.path() + "/fifo").c_str(), 0644), 0);
  files.write("tool", "#!/bin/sh\n");
  // The name has no extension for a pattern to match: only the execute bit can give tool the EXEC
  // colour 01;32.
  ASSERT_EQ(::chmod((files.path() + "/tool").c_str(), 0755), 0);
  files.write("backup.tar", "");

  // The output is captured, not a terminal, so ls needs --color=always to colour at all; the cd
  // makes it print bare names, as expected below.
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


// --case-twins writes each pattern in upper case too, with its value: GNU
// ls, which matches in any case, draws every name as it did without them.
TEST(GnuLs, DrawsTheSameWithCaseTwins) {
  NEED_PROGRAM("ls");
  scratch_dir files;
  // photo.Jpg is neither all lower nor all upper case, so it equals neither a lower-case pattern
  // nor its upper-case twin and is coloured only by matching in any case.
  for (const char *name : {"photo.jpg", "photo.JPG", "photo.Jpg", "a.tar.gz", "A.TAR.GZ",
                           "Makefile", "MAKEFILE", "makefile", "x.bak", "X.BAK", "plain"})
    files.write(name, "");
  const std::string sample = std::string(COLORS_SOURCE_DIR) + "/examples/colors.db";
  std::string drawn[2];
  // Pass 0 runs without the option and pass 1 with it, over the same files.
  for (int twins = 0; twins < 2; ++twins) {
    const outcome got = run("/bin/sh", {"-c", "eval \"$(" +
                                                  sh_quote(testing_support::colorenv_path()) +
                                                  (twins != 0 ? " --case-twins " : " ") +
                                                  sh_quote(sample) + ")\" && cd " +
                                                  sh_quote(files.path()) +
                                                  " && ls --color=always -1"},
                            unwrapped());
    ASSERT_EQ(got.status, 0) << got.err;
    drawn[twins] = got.out;
  }
  // Without this, two listings with no colours at all would compare equal and pass.
  EXPECT_NE(drawn[0].find("\x1b[01;35mphoto.Jpg\x1b[0m"), std::string::npos) << drawn[0];
  EXPECT_EQ(drawn[1], drawn[0]);
}

}  // namespace
