// The version the programs print says whether the build is a release: the
// version alone for the tagged commit unchanged and for a source archive,
// the commit otherwise; and the release script refuses a CHANGELOG whose
// top section is not the version's.
#include <gtest/gtest.h>

#include <string>

#include "colors_version.h"
#include "tests/run.h"

namespace {

using testing_support::outcome;
using testing_support::run;
using testing_support::scratch_dir;
using testing_support::sh_quote;
using testing_support::unwrapped;

// Takes one repository through its states in order: commit without a tag, the same commit tagged,
// then a changed file on top. Each expectation rests on the steps before it, so they can't be
// reordered. An empty directory comes last.
TEST(Version, SaysWhatTheBuildIs) {
  const std::string plain = COLORS_PLAIN_VERSION;
  // rfind with position 0 can match only at the start, so this asks that the full version begins
  // with the plain one. It stands before the skip and so runs without git too.
  EXPECT_EQ(std::string(COLORS_VERSION).rfind(plain, 0), 0u) << COLORS_VERSION;
  if (!testing_support::have_program("git"))
    GTEST_SKIP() << "git is not at hand";
  scratch_dir dir;
  const std::string script = sh_quote(std::string(COLORS_SOURCE_DIR) + "/cmake/release_state.cmake");
  const std::string repo = dir.path() + "/repo";
  // Runs the CMake script on a source tree, has it write v.h, and returns the string that header
  // defines. Each call uses the same v.h, and the && keeps cat from showing an earlier call's
  // header when cmake fails.
  const auto state = [&](const std::string &source) {
    const outcome made = run("/bin/sh", {"-c", "cmake -DSOURCE_DIR=" + sh_quote(source) +
                                                   " -DVERSION=" + plain + " -DOUTPUT=" +
                                                   sh_quote(dir.path() + "/v.h") + " -P " + script +
                                                   " && cat " + sh_quote(dir.path() + "/v.h")},
                             unwrapped());
    EXPECT_EQ(made.status, 0) << made.err;
    // The marker is 24 characters long, its opening quote included. With the marker at 0 and the
    // version 1.2, the last quote is at 27, and 27 - 0 - 24 leaves 3 characters. Without the
    // marker the whole output comes back, so the failed comparison shows it.
    const std::size_t at = made.out.find("#define COLORS_VERSION \"");
    return at == std::string::npos ? made.out
                                   : made.out.substr(at + 24, made.out.rfind('"') - at - 24);
  };
  // Name, address and signing are set here because a commit would otherwise depend on the user's
  // git configuration.
  const std::string git = "git -C " + sh_quote(repo) +
                          " -c user.name=t -c user.email=t@example.org -c commit.gpgsign=false ";
  ASSERT_EQ(run("/bin/sh", {"-c", "mkdir -p " + sh_quote(repo) + " && git init -q " +
                                      sh_quote(repo) + " && echo a > " + sh_quote(repo + "/f") +
                                      " && " + git + "add f && " + git + "commit -qm one"},
                unwrapped())
                .status,
            0);
  // Keeps the 12 digits and drops the newline git prints after them.
  const std::string commit =
      run("/bin/sh", {"-c", git + "rev-parse --short=12 HEAD"}, unwrapped()).out.substr(0, 12);
  EXPECT_EQ(state(repo), plain + " (not a release: built from commit " + commit + ")");
  ASSERT_EQ(run("/bin/sh", {"-c", git + "tag v" + plain}, unwrapped()).status, 0);
  EXPECT_EQ(state(repo), plain);
  // The tag still points at HEAD here; only the uncommitted edit to a tracked file sets this case
  // apart from the one before.
  ASSERT_EQ(run("/bin/sh", {"-c", "echo b > " + sh_quote(repo + "/f")}, unwrapped()).status, 0);
  EXPECT_EQ(state(repo), plain + " (not a release: built from commit " + commit + ", changed)");
  // A source archive has no .git.
  const std::string archive = dir.path() + "/archive";
  // Made beside repo, not inside it, so that a search through parent directories doesn't meet
  // repo's .git.
  ASSERT_EQ(run("/bin/sh", {"-c", "mkdir " + sh_quote(archive)}, unwrapped()).status, 0);
  EXPECT_EQ(state(archive), plain);
}

TEST(Version, ReleaseRefusesAChangelogOfAnotherVersion) {
  if (!testing_support::have_program("git"))
    GTEST_SKIP() << "git is not at hand";
  scratch_dir dir;
  const std::string copy = dir.path() + "/copy";
  const std::string git = "git -C " + sh_quote(copy) +
                          " -c user.name=t -c user.email=t@example.org -c commit.gpgsign=false ";
  // The project's own files, committed with the CHANGELOG's top section
  // renamed.
  const outcome made = run(
      "/bin/sh",
      {"-c", "mkdir -p " + sh_quote(copy + "/packaging") + " && cp " +
                 sh_quote(std::string(COLORS_SOURCE_DIR) + "/CMakeLists.txt") + " " +
                 sh_quote(std::string(COLORS_SOURCE_DIR) + "/packaging/release.sh") + " " +
                 sh_quote(copy) + " && mv " + sh_quote(copy + "/release.sh") + " " +
                 sh_quote(copy + "/packaging/") + " && printf '# Changelog\\n\\n## Unreleased\\n' > " +
                 sh_quote(copy + "/CHANGELOG.md") + " && git init -q " + sh_quote(copy) + " && " +
                 git + "add -A && " + git + "commit -qm one"},
      unwrapped());
  // Stops here if the setup failed, since the refusal below would then prove nothing.
  ASSERT_EQ(made.status, 0) << made.err;
  const outcome refused =
      run("/bin/sh", {"-c", "sh " + sh_quote(copy + "/packaging/release.sh") + " " +
                                sh_quote(dir.path() + "/out")},
          unwrapped());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  // The whole of stderr is compared, so a further warning from the script or from a program it
  // calls fails the test as well.
  EXPECT_EQ(refused.err, "release.sh: the CHANGELOG's top section is 'Unreleased', not " +
                             std::string(COLORS_PLAIN_VERSION) +
                             "'s: name the version it builds there\n");
}

}  // namespace
