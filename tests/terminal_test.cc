// --show in a real terminal: tmux runs colorenv at a fixed size, and the
// screen it keeps tells what attributes each sample cell has.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/looks.h"
#include "tests/run.h"

namespace {

using testing_support::outcome;
using testing_support::run;
using testing_support::scratch_dir;
using testing_support::sh_quote;
using testing_support::unwrapped;

TEST(Terminal, ShowsEachSampleWithItsAttributes) {
  if (!testing_support::have_program("tmux")) {
    if (std::getenv("COLORS_REQUIRE_CLIENTS") != nullptr)
      FAIL() << "tmux is not installed";
    GTEST_SKIP() << "tmux is not installed";
  }
  scratch_dir dir;
  const struct {
    const char *keyword;
    const char *value;
    look gnu;
  } kinds[] = {
      {"DIR", "01;34", {4, -1, true, false}},       {"LINK", "04;36", {6, -1, false, true}},
      {"SOCK", "35;42", {5, 2, false, false}},      {"FIFO", "40;33", {3, 0, false, false}},
      {"EXEC", "01;32", {2, -1, true, false}},      {"BLK", "01;04;33", {3, -1, true, true}},
      {"CHR", "31;47", {1, 7, false, false}},       {"SETUID", "37;41", {7, 1, false, false}},
      {"SETGID", "30;43", {0, 3, false, false}},    {"OWT", "30;42", {0, 2, false, false}},
      {"OWR", "01;34;42", {4, 2, true, false}},
  };
  std::string db;
  for (const auto &kind : kinds)
    db += std::string(kind.keyword) + " " + kind.value + "\n";
  const std::string path = dir.write("show.db", db);
  const std::string socket = "colors-test-" + std::to_string(::getpid());
  const std::string tmux = "tmux -L " + socket + " -f /dev/null ";
  const outcome started =
      run("/bin/sh", {"-c", tmux + "new-session -d -x 100 -y 40 " +
                                sh_quote("TERM=xterm " + sh_quote(testing_support::colorenv_path()) +
                                         " --show " + sh_quote(path) + "; sleep 30")},
          unwrapped());
  ASSERT_EQ(started.status, 0) << started.err;
  std::string screen;
  for (int tries = 0; tries < 100; ++tries) {
    screen = run("/bin/sh", {"-c", tmux + "capture-pane -e -p"}, unwrapped()).out;
    if (screen.find("No other LS_COLORS entries.") != std::string::npos)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  run("/bin/sh", {"-c", tmux + "kill-server"}, unwrapped());

  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = screen.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(screen.substr(start, end - start));
  ASSERT_GE(lines.size(), 12u) << screen;
  for (std::size_t row = 0; row < 11; ++row) {
    SCOPED_TRACE(kinds[row].keyword);
    const auto cells = cells_of(lines[row + 1]);
    // The GNU ls sample starts in column 46, after values of 8 columns; the
    // BSD ls one in column 57.
    ASSERT_GT(cells.size(), 58u) << lines[row + 1];
    EXPECT_EQ(cells[46].second, kinds[row].gnu);
    EXPECT_EQ(cells[57].second, kinds[row].gnu);  // every pair here has its letters
    // Nothing bleeds past a sample.
    EXPECT_EQ(cells[53].second, look{});
  }
}

// The commands a terminal runs for --background=auto: the terminal's mode
// before and after, the time colorenv took, and what --check says of the
// background it found, each in a file of dir.
std::string asking_script(const scratch_dir &dir, const std::string &before_colorenv = "") {
  const std::string d = sh_quote(dir.path()) + "/";
  const std::string db = dir.write("bg.db", "DIR 01;34\nEXEC 38;5;226\n");
  return "stty -g > " + d + "before; s=$(date +%s%N); " + before_colorenv +
         sh_quote(testing_support::colorenv_path()) + " --check --background=auto " +
         sh_quote(db) + " > " + d + "out 2>&1; e=$(date +%s%N); stty -g > " + d +
         "after; echo $(( (e - s) / 1000000 )) > " + d + "ms; echo done > " + d + "done";
}

// What the run in a terminal found: the background that --check names,
// the milliseconds, and whether the mode came back as it was.
struct asked {
  std::string background;
  long ms = -1;
  bool same_mode = false;
};

asked result_of(const scratch_dir &dir) {
  asked a;
  const std::string out = testing_support::file_text(dir.path() + "/out");
  const std::size_t at = out.find(" background (#");
  if (at != std::string::npos)
    a.background = out.substr(at + 13, 7);
  const std::string ms = testing_support::file_text(dir.path() + "/ms");
  if (!ms.empty())
    a.ms = std::stol(ms);
  const std::string before = testing_support::file_text(dir.path() + "/before");
  a.same_mode = !before.empty() && before == testing_support::file_text(dir.path() + "/after");
  return a;
}

bool wait_for_file(const std::string &path) {
  for (int tries = 0; tries < 200; ++tries) {
    if (!testing_support::file_text(path).empty())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// tmux answers OSC 11 with the colour of its window style, and without one
// only the device attributes: colorenv then takes dark at once.
TEST(Terminal, BackgroundAutoAsksTmux) {
  NEED_PROGRAM("tmux");
  const struct {
    std::string style, background;
  } cases[] = {{"bg=#ffffff", "#ffffff"}, {"bg=#000000", "#000000"}, {"bg=#fdf6e3", "#fdf6e3"},
               {"", "#000000"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.style);
    scratch_dir dir;
    const std::string conf =
        dir.write("tmux.conf", c.style.empty() ? "" : "set -g window-style '" + c.style + "'\n");
    const std::string tmux = "tmux -L colors-bg-" + std::to_string(::getpid()) + " -f " +
                             sh_quote(conf) + " ";
    const outcome started =
        run("/bin/sh", {"-c", tmux + "new-session -d -x 80 -y 24 " +
                                  sh_quote("TERM=xterm-256color; export TERM; unset COLORFGBG; " +
                                           asking_script(dir) + "; sleep 5")},
            unwrapped());
    ASSERT_EQ(started.status, 0) << started.err;
    const bool done = wait_for_file(dir.path() + "/done");
    run("/bin/sh", {"-c", tmux + "kill-server"}, unwrapped());
    ASSERT_TRUE(done);
    const asked a = result_of(dir);
    EXPECT_EQ(a.background, c.background);
    EXPECT_TRUE(a.same_mode);
    EXPECT_LT(a.ms, 1000);  // the deadline is 100 ms; the rest is a loaded machine's
  }
}

// xterm answers OSC 11 itself, with the colour of -bg.
TEST(Terminal, BackgroundAutoAsksXterm) {
  NEED_PROGRAM("xterm");
  NEED_PROGRAM("Xvfb");
  const std::string display = ":" + std::to_string(70 + ::getpid() % 200);
  const outcome server = run("/bin/sh", {"-c", "Xvfb " + display +
                                                   " -screen 0 640x480x24 >/dev/null 2>&1 & "
                                                   "echo $!"},
                             unwrapped());
  const std::string pid = server.out.substr(0, server.out.find('\n'));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (const auto &[bg, expected] : {std::pair<std::string, std::string>{"white", "#ffffff"},
                                     {"black", "#000000"}}) {
    SCOPED_TRACE(bg);
    scratch_dir dir;
    const outcome ran = run(
        "/bin/sh", {"-c", "timeout 20 xterm -display " + display + " -bg " + bg + " -e sh -c " +
                              sh_quote("unset COLORFGBG; " + asking_script(dir))},
        unwrapped());
    EXPECT_EQ(ran.status, 0) << ran.err;
    const asked a = result_of(dir);
    EXPECT_EQ(a.background, expected);
    EXPECT_TRUE(a.same_mode);
    EXPECT_LT(a.ms, 1000);
  }
  run("/bin/sh", {"-c", "kill " + pid}, unwrapped());
}

// A terminal that never answers is given up at the deadline, its mode as
// it was, a signal during the wait included; without a controlling
// terminal nothing is asked and nothing waited for; COLORFGBG then tells.
TEST(Terminal, BackgroundAutoWithoutAnAnswer) {
  NEED_PROGRAM("script");
  {
    scratch_dir dir;
    // script's terminal passes the queries to its output, and nobody answers.
    const outcome ran = run("/bin/sh", {"-c", "sleep 1 | TERM=xterm COLORFGBG='0;15' script -qec " +
                                                  sh_quote(asking_script(dir)) + " /dev/null"},
                            unwrapped());
    EXPECT_EQ(ran.out, "\033]11;?\033\\\033[c");
    const asked a = result_of(dir);
    EXPECT_EQ(a.background, "#ffffff");  // COLORFGBG's 15
    EXPECT_TRUE(a.same_mode);
    EXPECT_GE(a.ms, 100);
    EXPECT_LT(a.ms, 1000);
  }
  {
    scratch_dir dir;
    const std::string d = sh_quote(dir.path()) + "/";
    const std::string db = dir.write("bg.db", "DIR 01;34\n");
    run("/bin/sh", {"-c", "sleep 1 | TERM=xterm script -qec " +
                              sh_quote("stty -g > " + d + "before; " +
                                       sh_quote(testing_support::colorenv_path()) +
                                       " --background=auto " + sh_quote(db) +
                                       " > /dev/null & p=$!; sleep 0.04; kill -TERM $p; wait $p; "
                                       "echo $? > " + d + "status; stty -g > " + d + "after") +
                              " /dev/null"},
        unwrapped());
    EXPECT_EQ(testing_support::file_text(dir.path() + "/status"), "143\n");
    EXPECT_EQ(testing_support::file_text(dir.path() + "/before"),
              testing_support::file_text(dir.path() + "/after"));
  }
  NEED_PROGRAM("setsid");
  for (const char *colorfgbg : {"", "15;0", "0;15"}) {
    SCOPED_TRACE(colorfgbg);
    scratch_dir dir;
    const std::string db = dir.write("bg.db", "DIR 01;34\n");
    // The least of three runs, timed from the shell: no wait at all, where
    // one would be the deadline's 100 ms.
    long least = -1;
    std::string out;
    for (int i = 0; i < 3; ++i) {
      const outcome got =
          run("/bin/sh", {"-c", std::string("s=$(date +%s%N); COLORFGBG='") + colorfgbg +
                                    "' TERM=xterm setsid " +
                                    sh_quote(testing_support::colorenv_path()) +
                                    " --check --background=auto " + sh_quote(db) +
                                    " </dev/null; e=$(date +%s%N); echo $(( (e - s) / 1000000 ))"},
              unwrapped());
      const std::size_t last = got.out.rfind('\n', got.out.size() - 2);
      const long ms = std::stol(got.out.substr(last + 1));
      least = least < 0 || ms < least ? ms : least;
      out = got.out;
    }
    EXPECT_NE(out.find(std::string("0;15") == colorfgbg ? "light background (#ffffff)"
                                                         : "dark background (#000000)"),
              std::string::npos)
        << out;
    EXPECT_LT(least, 90);
  }
}
}  // namespace
