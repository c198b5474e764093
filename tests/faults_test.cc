// Faults and limits: output that cannot be written, read errors in the
// middle of the input, memory running out, and inputs of megabytes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <string>

#include "tests/run.h"

namespace {

using testing_support::outcome;
using testing_support::run;
using testing_support::run_options;
using testing_support::unwrapped;
using testing_support::scratch_dir;
using testing_support::error_text;
using testing_support::sh_quote;

// The leak checker of a sanitized build cannot work under ptrace.
const std::string leak_checks_off = "export ASAN_OPTIONS=detect_leaks=0; ";

bool strace_works() {
  return testing_support::have_program("strace") &&
         run("strace", {"-o", "/dev/null", "true"}, unwrapped()).status == 0;
}

// Runs the command with its second read of the file at the path failing
// with EIO. Only reads of that file are counted: the reads a sanitizer's
// runtime makes before main() vary from run to run.
outcome run_with_second_read_failing(const std::string &command, const std::string &path) {
  return run("sh",
             {"-c", leak_checks_off + "exec strace -o /dev/null -P " + sh_quote(path) +
                        " -e trace=read -e inject=read:error=EIO:when=2 " + command},
             unwrapped());
}

TEST(Output, AFullOrClosedStandardOutputIsReported) {
  struct stat full_device;
  const bool have_full = ::stat("/dev/full", &full_device) == 0 && S_ISCHR(full_device.st_mode);
  const struct {
    std::string program;
    std::vector<std::string> args;
    std::string input;
  } commands[] = {
      {testing_support::colorconv_path(), {"Ex"}, ""},
      {testing_support::colorconv_path(), {"-"}, "di=01;34\n"},
      {testing_support::colorenv_path(), {"-"}, "DIR 01;34\n"},
      {testing_support::colorenv_path(), {"-c", "-"}, "DIR 01;34\n"},
      {testing_support::colorconv_path(), {"--help"}, ""},
      {testing_support::colorconv_path(), {"--version"}, ""},
      {testing_support::colorenv_path(), {"--help"}, ""},
      {testing_support::colorenv_path(), {"-p"}, ""},
      {testing_support::colorconv_path(), {"-d", "Ex"}, ""},
      {testing_support::colorconv_path(), {"-s", "Ex"}, ""},
  };
  for (const auto &c : commands) {
    const std::string name = testing_support::base_name_of(c.program);
    SCOPED_TRACE(name + " " + testing::PrintToString(c.args));
    run_options closed;
    closed.input = c.input;
    closed.close_stdout = true;
    outcome got = run(c.program, c.args, closed);
    EXPECT_EQ(got.err, name + ": standard output: " + error_text(EBADF) + "\n");
    EXPECT_EQ(got.status, 74);

    if (!have_full)
      continue;
    run_options full;
    full.input = c.input;
    full.stdout_path = "/dev/full";
    got = run(c.program, c.args, full);
    EXPECT_EQ(got.err, name + ": standard output: " + error_text(ENOSPC) + "\n");
    EXPECT_EQ(got.status, 74);
  }
  if (!have_full)
    GTEST_SKIP() << "no /dev/full here: only a closed standard output was tried";
}

TEST(Faults, ReadErrorInTheMiddleOfTheInput) {
  if (!strace_works())
    GTEST_SKIP() << "strace cannot run here";
  scratch_dir dir;
  std::string db_text;
  std::string ls_colors;
  for (int i = 0; i < 20000; ++i) {
    db_text += ".ext" + std::to_string(i) + " 01;31\n";
    ls_colors += "*.ext" + std::to_string(i) + "=01;31:";
  }
  const std::string db = dir.write("big.db", db_text);
  const std::string in = dir.write("in", ls_colors + "\n");
  const struct {
    std::string command;
    std::string input_path;
    std::string message;
    int status;
  } cases[] = {
      {sh_quote(testing_support::colorenv_path()) + " " + db, db,
       "colorenv: " + db + ": " + error_text(EIO) + "\n", EIO},
      {sh_quote(testing_support::colorenv_path()) + " - < " + in, in,
       "colorenv: standard input: " + error_text(EIO) + "\n", EIO},
      {sh_quote(testing_support::colorconv_path()) + " - < " + in, in,
       "colorconv: standard input: " + error_text(EIO) + "\n", 74},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.command);
    const outcome got = run_with_second_read_failing(c.command, c.input_path);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, c.message);
    EXPECT_EQ(got.status, c.status);
  }
}

TEST(Faults, OutOfMemoryOnAHugeLine) {
#if defined(COLORS_SANITIZED)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#else
  if (std::getenv("COLORS_TEST_WRAPPER") != nullptr)
    GTEST_SKIP() << "not under a wrapper";
  if (!testing_support::have_program("bash") ||
      run("bash", {"-c", "ulimit -v 196608"}, unwrapped()).status != 0)
    GTEST_SKIP() << "no bash whose ulimit -v limits the address space";
  // A line of 384 MiB, all of it printed, against an address space of
  // 192 MiB.
  const std::string feed = "{ printf .; head -c 402653184 /dev/zero | tr '\\0' a; } | ";
  const std::string limit = "(ulimit -v 196608; exec ";
  const struct {
    std::string program;
    std::string message;
    int status;
  } cases[] = {
      {testing_support::colorenv_path() + " -) 2>&1",
       "colorenv: standard input: " + error_text(ENOMEM) + "\n", ENOMEM},
      {testing_support::colorconv_path() + " -) 2>&1",
       "colorconv: standard input: " + error_text(ENOMEM) + "\n", 71},
  };
  for (const auto &c : cases) {
    const outcome got = run("bash", {"-c", "set -o pipefail; " + feed + limit + c.program},
                            unwrapped());
    EXPECT_EQ(got.out, c.message);
    EXPECT_EQ(got.status, c.status);
  }
#endif
}

// Lines of 512 MiB of which nothing reaches the output, through a pipe: a
// comment, what follows the second word, what follows a NUL, an unknown
// keyword, and for colorconv what follows a NUL. None of it is held.
TEST(Limits, WhatReachesNoOutputIsNotHeld) {
  const std::string half_gib = "head -c 536870912 /dev/zero";
  const std::string colorenv = sh_quote(testing_support::colorenv_path());
  const struct {
    std::string feed;
  } cases[] = {
      {"printf '#'; " + half_gib + " | tr '\\0' c"},
      {"printf 'DIR 01;34 '; " + half_gib + " | tr '\\0' t"},
      {"printf 'DIR 01;34'; " + half_gib},
      {"printf 'UNKNOWN'; " + half_gib + " | tr '\\0' K"},
      {half_gib},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.feed);
    const outcome got =
        run("sh", {"-c", "{ " + c.feed + "; printf '\\nLINK 01;36\\n'; } | " + colorenv + " -"},
            unwrapped());
    const bool with_dir = c.feed.find("DIR") != std::string::npos;
    EXPECT_EQ(got.out, std::string("LS_COLORS='") + (with_dir ? "di=01;34:" : "") +
                           "ln=01;36:su=37;41:sg=30;43:tw=30;42:ow=34;42:st=37;44:';\n"
                           "export LS_COLORS;\nLSCOLORS='" + (with_dir ? "ExGx" : "xxGx") +
                           std::string(10, 'x') + "hbadacec';\nexport LSCOLORS;\n");
    // Of an unknown word, the warning shows its start; a NUL that cuts a
    // line is told.
    const std::string expected_err =
        c.feed.find("UNKNOWN") != std::string::npos
            ? "colorenv: standard input:1: 'UNKNOWN" + std::string(41, 'K') +
                  "...' is not a keyword, a .extension or a *pattern: line ignored\n"
        : c.feed == "printf 'DIR 01;34'; " + half_gib
            ? "colorenv: standard input:1: a NUL byte at byte 10 ends the line there: what "
              "follows it is left out\n"
            : "";
    EXPECT_EQ(got.err, expected_err);
    EXPECT_EQ(got.status, 0);
#if !defined(COLORS_SANITIZED)
    EXPECT_LT(got.max_rss_kib, 16 * 1024);
#endif
  }
  // A database far too long to set is refused having held no more of its
  // LS_COLORS than can be set.
  const outcome refused = run(
      "sh", {"-c", "seq 1000000 | sed 's/^/.x/; s/$/ 01;31/' | " + colorenv + " -"}, unwrapped());
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "colorenv: standard input: LS_COLORS would be 15888896 bytes long: Linux "
                         "refuses to start programs with it in the environment (at most 131061): "
                         "nothing set\n");
  EXPECT_EQ(refused.status, 65);
#if !defined(COLORS_SANITIZED)
  EXPECT_LT(refused.max_rss_kib, 8 * 1024);
#endif
  // colorconv's value ends at a NUL.
  const outcome got = run("sh", {"-c", "{ printf 'Ex'; " + half_gib + "; printf '\\nGx\\n'; } | " +
                                           sh_quote(testing_support::colorconv_path()) + " -"},
                          unwrapped());
  EXPECT_EQ(got.out, "di=01;34:ln=35:so=32:pi=33:ex=31:bd=34;46:cd=34;43:su=30;41:sg=30;46:"
                     "tw=30;42:ow=30;43:st=01;34:\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
#if !defined(COLORS_SANITIZED)
  EXPECT_LT(got.max_rss_kib, 16 * 1024);
#endif
}

// A million findings are not all held: past 32 MiB of them the rest of the
// lines' are counted, and the whole file's still told.
TEST(Limits, CheckHoldsAtMost32MiBOfFindings) {
  std::string many;
  for (int i = 0; i < 1000000; ++i)
    many += "DIR 1\n";
  run_options options;
  options.input = many;
  const outcome cut = run(testing_support::colorenv_path(), {"--check", "-"}, options);
  const std::size_t last = cut.out.rfind("standard input: ");
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(cut.out.substr(cut.out.find(' ', last + 16)),
            " more warnings and notes of its lines not shown: --check holds 32 MiB of them at "
            "most\n");
  EXPECT_NE(cut.out.find("standard input: note: SETUID, SETGID"), std::string::npos);
  EXPECT_LT(cut.out.size(), std::size_t{33} << 20);
  EXPECT_EQ(cut.err, "");
  EXPECT_EQ(cut.status, 1);
}

TEST(Limits, LinesOfMegabytesAreTakenWhole) {
  const std::string name(8 << 20, 'n');
  const std::string value = "01;" + std::string(4 << 20, '0') + "34";
  run_options options;
  options.input = "." + name + " 1\nDIR " + value + "\n";
  // The length is that of both entries whole; too long to set.
  outcome got = run(testing_support::colorenv_path(), {"-"}, options);
  EXPECT_EQ(got.err, "colorenv: standard input: LS_COLORS would be 12582926 bytes long: Linux "
                     "refuses to start programs with it in the environment (at most 131061): "
                     "nothing set\n");
  EXPECT_EQ(got.status, 65);
  EXPECT_EQ(got.out, "");

  std::string ls_colors;
  for (int i = 0; i < 200000; ++i)
    ls_colors += "*.e" + std::to_string(i) + "=01;31:";
  options.input = ls_colors + "ow=" + value + "\n";
  got = run(testing_support::colorconv_path(), {"-"}, options);
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, std::string(20, 'x') + "Ex\n");
}

}  // namespace
