// The database reader: lines into both values, and what it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "colorenv/colordb.h"
#include "common/model.h"

namespace {

using namespace std::string_literals;

struct db_case {
  std::string text;
  std::string ls_colors;
  std::string lscolors;
};

const std::string x20(20, 'x');
const std::string x22(22, 'x');

TEST(ColorDb, ReadsLines) {
  const db_case cases[] = {
      {"", "", x22},
      {"# comment\nNORMAL 00\nDIR 01;34\nLINK 01;36 # trailing\n.tar 01;31\n"
       "*.gz 01;31\nWRITABLE 01;32\nOTHER_WRITABLE 34;42\nSETUID 37;41\n"
       "dir 01;35\n",
       "no=00:di=01;34:ln=01;36:*.tar=01;31:*.gz=01;31:ow=34;42:su=37;41:",
       "ExGxxxxxxxxxxxhbxxxxec"},
      {"  \tDIR 01;34\n", "di=01;34:", "Ex" + x20},
      {"  *.gz 01;31\n  .gz 01;31\n", "", x22},
      {"   \n\r\n\n#DIR 01;34\n", "", x22},
      {"DIR 01;34\r\n", "di=01;34:", "Ex" + x20},
      {"DIR 01;34\nDIR 32\n", "di=01;34:di=32:", "cx" + x20},
      {"LNK 01;36\nLINK 35\n", "ln=01;36:ln=35:", "xxfx" + std::string(18, 'x')},
      {"DIR 01;34\nDIR\n", "di=01;34:di=:", x22},
      {"RESET 0\nSTICKY 37;44\nOWT 30;42\n", "rs=0:st=37;44:tw=30;42:",
       std::string(18, 'x') + "ac" + "xx"},
      {"DIR 01;34", "di=01;34:", "Ex" + x20},
      // Names are copied exactly, quotes included.
      {".it's 01;31\n*\"q\" 1;2\n", "*.it's=01;31:*\"q\"=1;2:", x22},
      // A byte-order mark before the first line only.
      {"\xef\xbb\xbf" "DIR 01;34\n", "di=01;34:", "Ex" + x20},
      {"\xef\xbb\xbf\nDIR 01;34\n\xef\xbb\xbf" "DIR 1\n", "di=01;34:", "Ex" + x20},
      // Longer than their fields and still taken whole.
      {"STICKY_OTHER_WRITABLEX 01\n.abcdefghijklmnopqrstuvwxyz 01;02;03;04;05;06;07;31\n",
       "*.abcdefghijklmnopqrstuvwxyz=01;02;03;04;05;06;07;31:", x22},
      // A NUL ends the line's content.
      {"DIR 01;34\0;41\n.a\0b 1\n\0DIR 1\n"s, "di=01;34:*.a=:",
       "Ex" + x20},
      {"* 0\n.\n", "*=0:*.=:", x22},
  };
  for (const db_case &c : cases) {
    colors::color_db db;
    ASSERT_EQ(colors::parse_color_db(c.text, db), 0);
    EXPECT_EQ(db.ls_colors.view(), c.ls_colors) << c.text;
    EXPECT_EQ(db.lscolors.view(), c.lscolors) << c.text;
  }
}

void note_line(void *context, const colors::db_problem &problem) {
  static_cast<std::vector<unsigned long long> *>(context)->push_back(problem.line);
}

void note_problem(void *context, const colors::db_problem &problem) {
  static_cast<std::vector<std::pair<unsigned long long, colors::db_problem_kind>> *>(context)
      ->emplace_back(problem.line, problem.kind);
}

// Every line that gives no entry, and why; what GNU ls could not read, or
// would split, is left out.
TEST(ColorDb, ReportsLinesThatGiveNoEntry) {
  using kind = colors::db_problem_kind;
  const std::string text =
      "# 1\n.tar:x 01;31\nDIR 01:34\n*a=b 01\n\n.ok 1\n*x y:z\nDIR 1=2\nLINK 36 a:b\n"
      "UNKNOWN 1:2\n.\xff:\x01 1\nEXEC 01;32\n"
      // 13: what GNU ls reads as escapes, or would not read
      "*\\ 01;32\n.tar\\ 01;31\nLINK 01;36\\\nLINK 01;36^\nLEFTCODE \\e[\nRIGHTCODE ^[\n"
      "ENDCODE ^\nCLRTOEOL ^ \n.a^ 1\n.a\\x1b 1\n.a^? 1\n*^@ 1\n"
      // 25: values that are not attribute lists, and a link's target
      "DIR 01;3x\nLINK 01;36#nospace\nDIR \"01;34\"\nLINK target\nEXEC target\n.x 1;;2\n"
      // 31: words that are not keywords, and those that stay silent
      "LNIK 1\ndir 1\n  # note\n\t#x 1\nTERM xterm\nCOLORTERM ?*\nCOLOR tty\nOPTIONS -F\n"
      "EIGHTBIT 1\n  *.gz 1\n  .gz 1\nterm x\n";
  std::vector<std::pair<unsigned long long, kind>> problems;
  const colors::db_listener listener{note_problem, nullptr, &problems};
  colors::color_db db;
  ASSERT_EQ(colors::parse_color_db(text, db, colors::extended_colors::ignored, &listener), 0);
  EXPECT_EQ(db.ls_colors.view(),
            "*.ok=1:ln=36:ex=01;32:lc=\\e[:rc=^[:*.a\\x1b=1:*.a^?=1:*^@=1:ln=target:*.x=1;;2:");
  EXPECT_EQ(db.lscolors.view(), "xxxxxxxxCx" + std::string(12, 'x'));
  const std::vector<std::pair<unsigned long long, kind>> expected = {
      {2, kind::splits_entry},     {3, kind::splits_entry},     {4, kind::splits_entry},
      {7, kind::splits_entry},     {8, kind::not_attributes},   {10, kind::unknown_word},
      {11, kind::splits_entry},    {13, kind::bad_escape},      {14, kind::bad_escape},
      {15, kind::not_attributes},  {16, kind::not_attributes},  {19, kind::bad_escape},
      {20, kind::bad_escape},      {21, kind::bad_escape},      {25, kind::not_attributes},
      {26, kind::not_attributes},  {27, kind::not_attributes},  {29, kind::not_attributes},
      {31, kind::unknown_word},    {32, kind::unknown_word},    {40, kind::indented_pattern},
      {41, kind::indented_pattern}, {42, kind::unknown_word},
  };
  EXPECT_EQ(problems, expected);
}

// A mistyped keyword is named with the keyword it was likely meant to be.
TEST(ColorDb, SuggestsTheNearestKeyword) {
  const struct {
    const char *word;
    const char *suggestion;
  } cases[] = {
      {"LNIK", "LINK"}, {"Exec", "EXEC"}, {"dir", "DIR"}, {"SETUDI", "SETUID"},
      {"OTHER_WRITEABLE", "OTHER_WRITABLE"}, {"WRITABLE", ""}, {"FOO", ""}, {"DIRECTORY", ""},
  };
  for (const auto &c : cases) {
    std::string suggested = "(none reported)";
    const colors::db_listener listener{
        [](void *context, const colors::db_problem &problem) {
          *static_cast<std::string *>(context) =
              problem.suggestion ? std::string(problem.suggestion->keyword) : "";
        },
        nullptr, &suggested};
    colors::color_db db;
    ASSERT_EQ(colors::parse_color_db(std::string(c.word) + " 1\n", db,
                                     colors::extended_colors::ignored, &listener), 0);
    EXPECT_EQ(suggested, c.suggestion) << c.word;
  }
}

TEST(ColorDb, EveryKeywordIsFound) {
  for (const colors::db_keyword &row : colors::db_keywords) {
    colors::color_db db;
    ASSERT_EQ(colors::parse_color_db(std::string(row.keyword) + " 01;31\n", db), 0);
    EXPECT_EQ(db.ls_colors.view(), std::string(row.code) + "=01;31:");
    std::string lscolors = x22;
    if (row.position != colors::no_position)
      lscolors.replace(2 * static_cast<std::size_t>(row.position), 2, "Bx");
    EXPECT_EQ(db.lscolors.view(), lscolors) << row.keyword.view();
  }
}

// Writes the text into a pipe in small pieces from a child process, reads
// the database from the other end, and waits for the child.
int read_through_pipe(const std::string &text, colors::color_db &db,
                      std::vector<unsigned long long> &lines) {
  int fds[2];
  if (::pipe(fds) != 0)
    return -1;
  const pid_t writer = ::fork();
  if (writer < 0)
    return -1;
  if (writer == 0) {
    ::close(fds[0]);
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(fds[1], text.data() + done, std::min<std::size_t>(
                                    4093, text.size() - done));
      if (n <= 0)
        ::_exit(1);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  const colors::db_listener listener{note_line, nullptr, &lines};
  const int error = colors::read_color_db(fds[0], db, colors::extended_colors::ignored, &listener);
  ::close(fds[0]);
  int status = 0;
  if (::waitpid(writer, &status, 0) != writer || status != 0)
    return -1;
  return error;
}

TEST(ColorDb, ReadsFromADescriptorInBlocks) {
  // Longer than one block of the reader, with lines split across blocks.
  std::string text;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    text += ".e" + std::to_string(i) + " 01;3" + std::to_string(i % 8) + "\n";
    expected += "*.e" + std::to_string(i) + "=01;3" + std::to_string(i % 8) + ":";
  }
  text += "*:bad 1\nDIR 01;34";  // no final line end
  expected += "di=01;34:";
  ASSERT_LT(text.size(), 65536u * 8);
  colors::color_db db;
  db.keep_at_most = SIZE_MAX;  // the whole text, though it is too long to set
  std::vector<unsigned long long> lines;
  EXPECT_EQ(read_through_pipe(text, db, lines), 0);
  EXPECT_EQ(db.ls_colors.view(), expected);
  EXPECT_EQ(db.lscolors.view(), "Ex" + x20);
  EXPECT_EQ(lines, std::vector<unsigned long long>{20001});
}

// Lines far longer than the reader's first buffer, of which only some
// bytes are used: the rest is dropped as it is read, and what is used, and
// the line numbers, come out as for short lines.
TEST(ColorDb, LongLinesKeepOnlyWhatIsUsed) {
  const std::string long_run(300000, 'z');
  const std::string text = "#" + long_run + "\nDIR 01;34 " + long_run + "\nUNKNOWN" + long_run +
                           " 1\n.x" + long_run + " 01;31\nLINK 36\0"s + long_run +
                           "\n*:bad 1\nEXEC 01;32 #\n";
  colors::color_db db;
  db.keep_at_most = SIZE_MAX;  // the whole text, though it is too long to set
  std::vector<unsigned long long> lines;
  EXPECT_EQ(read_through_pipe(text, db, lines), 0);
  EXPECT_EQ(db.ls_colors.view(), "di=01;34:*.x" + long_run + "=01;31:ln=36:ex=01;32:");
  EXPECT_EQ(db.lscolors.view(), "ExgxxxxxCx" + std::string(12, 'x'));
  EXPECT_EQ(lines, (std::vector<unsigned long long>{3, 5, 6}));  // 5: the NUL
}

}  // namespace
