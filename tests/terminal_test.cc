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

}  // namespace
