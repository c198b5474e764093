// Every program Debian ships that reads LS_COLORS, drawing a folder with
// every kind of file after a user's start-up file evaluated colorenv's
// commands: each must draw each name as GNU ls does, but for the known
// differences listed here with their reasons, so that a new one fails.
// Programs that draw only in a terminal (zsh's and bash's completion lists,
// tcsh's ls-F, lf) run in tmux, and the screen it keeps is read.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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
using testing_support::require_clients;
using testing_support::file_text;

// The text of a listing or a screen, each byte with its look; escapes
// other than SGR are dropped.
struct cell {
  char c;
  look drawn;
};

std::vector<std::vector<cell>> lines_of(const std::string &text) {
  std::vector<std::vector<cell>> lines(1);
  look current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7e))
        ++j;
      if (j < text.size() && text[j] == 'm')
        apply_sgr(text.substr(i + 2, j - i - 2), current);
      i = j;
    } else if (c == '\x1b') {
      i += 2;  // such as ESC ( B
    } else if (c == '\n') {
      lines.emplace_back();
    } else if (c != '\r') {
      lines.back().push_back({c, current});
    }
  }
  return lines;
}

// The look of each of names as a listing draws it: each word of each line
// that is one of them, less a type mark after it, the target after "->"
// left out. A name drawn twice must be drawn alike.
std::map<std::string, look> styles_of(const std::string &listing,
                                       const std::set<std::string> &names, std::string &problems) {
  std::map<std::string, look> styles;
  for (const auto &line : lines_of(listing)) {
    bool after_arrow = false;
    for (std::size_t i = 0; i < line.size();) {
      if (line[i].c == ' ') {
        ++i;
        continue;
      }
      std::size_t end = i;
      std::string word;
      while (end < line.size() && line[end].c != ' ')
        word += line[end++].c;
      // Type marks after it, and the folders before it, are not its name.
      std::string name = word;
      while (!name.empty() && std::string("/@*|=%>#").find(name.back()) != std::string::npos)
        name.pop_back();
      const std::size_t slash = name.rfind('/');
      const std::size_t start = slash == std::string::npos ? i : i + slash + 1;
      if (slash != std::string::npos)
        name.erase(0, slash + 1);
      if (!after_arrow && names.count(name) != 0) {
        const look drawn = line[start].drawn;
        const auto [at, added] = styles.emplace(name, drawn);
        if (!added && !(at->second == drawn))
          problems += name + " is drawn two ways\n";
      }
      after_arrow = word == "->" || word == "\xe2\x87\x92";  // lsd's arrow
      i = end;
    }
  }
  return styles;
}

// A folder with a file of every kind that LS_COLORS has a key for, and
// names that patterns match.
struct every_kind {
  scratch_dir dir;
  std::set<std::string> names;

  every_kind() {
    const std::string d = dir.path() + "/";
    const auto add = [&](const std::string &name) { names.insert(name); };
    ::mkdir((d + "dir").c_str(), 0755);
    ::symlink("dir", (d + "link").c_str());
    ::symlink("nothing", (d + "dangling").c_str());
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    (d + "sock").copy(address.sun_path, sizeof address.sun_path - 1);
    ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::close(s);
    ::mkfifo((d + "pipe").c_str(), 0644);
    for (const auto &[name, mode] : {std::pair{"exe", 0755}, {"suid", 04755}, {"sgid", 02755}}) {
      dir.write(name, "#!/bin/sh\n");
      ::chmod((d + name).c_str(), static_cast<mode_t>(mode));
    }
    for (const auto &[name, mode] : {std::pair{"tw", 01777}, {"ow", 0777}, {"sticky", 01755}}) {
      ::mkdir((d + name).c_str(), 0755);
      ::chmod((d + name).c_str(), static_cast<mode_t>(mode));
    }
    for (const char *name : {"plain.txt", "a.tar", "b.tar.gz", "README.md", "notes.md",
                             "photo.png", "main.c", "old.bak", "BIG.TXT", "PHOTO.PNG", "Photo.Png",
                             "ARCHIVE.TAR", "README", "Makefile", "docs.README", "book.lagda.md"})
      dir.write(name, "");
    dir.write("hard.txt", "");
    ::link((d + "hard.txt").c_str(), (d + "hard-link.txt").c_str());
    for (const char *name : {"dir", "link", "dangling", "sock", "pipe", "exe", "suid", "sgid",
                             "tw", "ow", "sticky", "plain.txt", "hard.txt", "hard-link.txt", "a.tar", "b.tar.gz",
                             "README.md", "notes.md", "photo.png", "main.c", "old.bak",
                             "BIG.TXT", "PHOTO.PNG", "Photo.Png", "ARCHIVE.TAR", "README",
                             "Makefile", "docs.README", "book.lagda.md"})
      add(name);
    // A file with a capability, where setcap runs.
    dir.write("capable", "#!/bin/sh\n");
    ::chmod((d + "capable").c_str(), 0755);
    if (run("/bin/sh", {"-c", "setcap cap_net_raw+ep " + sh_quote(d + "capable") + " 2>/dev/null"},
            unwrapped()).status == 0)
      add("capable");
    // Devices, where the tests may make them.
    if (::mknod((d + "chr").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0)
      add("chr");
    if (::mknod((d + "blk").c_str(), S_IFBLK | 0644, makedev(7, 0)) == 0)
      add("blk");
  }
};


// The commands a user's start-up file evaluates, for sh; options, where
// given, go before the database.
std::string set_up(const std::string &db) {
  return "eval \"$(" + sh_quote(testing_support::colorenv_path()) + " " + db + ")\"";
}

// A reader that writes its listing to a pipe.
struct piped_reader {
  const char *program;
  std::string command;  // run in the folder, after the set-up
};

const piped_reader piped_readers[] = {
    {"lsd", "lsd --color=always --icon=never -1 -A"},
    {"exa", "exa --color=always -1 -a"},
    {"fdfind", "fdfind --color=always -H -d 1 ."},
    {"tree", "tree -C -a -L 1 --noreport ."},
    {"bfs", "bfs . -mindepth 1 -maxdepth 1 -color"},
};

// The sample and theme256, and the sample after a pattern that GNU ls
// never uses, as the sample's later, shorter .md matches every name it
// does.
struct database {
  std::string name;
  std::string path;       // in the sources
  std::string prepended;  // a copy with this first is read instead,
  std::vector<std::pair<std::string, std::string>> replaced;  // and lines replaced
  std::string options = "";  // colorenv's
};

const database databases[] = {
    {"sample", "/examples/colors.db", "", {}},
    {"theme256", "/examples/theme256.db", "", {}},
    {"shadowed", "/examples/colors.db", "*README.md 01;33\n", {}},
    // What --check notes for the readers that draw it otherwise.
    {"link target", "/examples/colors.db", "", {{"LINK 01;36", "LINK target"}}},
    {"normal", "/examples/colors.db", "", {{"NORMAL 00", "NORMAL 32"}, {"FILE 00", ""}}},
    {"upper case", "/examples/colors.db", ".TXT 01;32\n", {}},
    {"hard links", "/examples/colors.db", "", {{"MULTIHARDLINK 00", "MULTIHARDLINK 01;33"}}},
    {"orphan", "/examples/colors.db", "", {{"ORPHAN 40;31;01", "ORPHAN 00"}}},
    // GNU ls's own colours for the permission kinds, written out.
    {"no permission kinds", "/examples/colors.db", "",
     {{"SETUID 37;41", ""}, {"SETGID 30;43", ""}, {"STICKY_OTHER_WRITABLE 30;42", ""},
      {"OTHER_WRITABLE 34;42", ""}, {"STICKY 37;44", ""}}},
    {"case twins", "/examples/colors.db", "", {}, "--case-twins"},
    {"devices", "/examples/colors.db", "", {{"CHR 40;33;01", "CHR 01;34"}}},
    // A later, longer pattern, which the readers that take the first match
    // never reach.
    {"later longer", "/examples/colors.db", "", {{".md 00;33", ".md 00;33\n.lagda.md 01;35"}}},
    {"depth 16", "/examples/theme256.db", "", {}, "--depth=16"},
};

void PrintTo(const database &db, std::ostream *out) { *out << db.name; }

// What a reader draws otherwise than GNU ls, and why: with these
// databases' colours, or with every database's but those in except where
// dbs is empty. Each reader is named as it is run.
struct known_difference {
  std::set<std::string> readers;
  std::set<std::string> names;
  std::set<std::string> dbs;
  std::string why;
  std::set<std::string> except = {};
  // Whether each of names may as well be drawn as GNU ls draws it, as
  // where what a reader draws depends on the name before it.
  bool some_of = false;
};

// Every name of the folder.
const std::set<std::string> any_name = {"*"};

const std::set<std::string> ordinary = {"plain.txt", "hard.txt", "hard-link.txt", "BIG.TXT"};

const std::vector<known_difference> known_differences = {
    {{"exa", "tcsh"}, {"suid", "sgid"}, {},
     "no colours for setuid and setgid files: drawn as executables"},
    {{"exa", "tcsh"}, {"tw", "ow", "sticky"}, {},
     "no colours for sticky and other-writable directories: drawn as directories"},
    {{"exa", "tcsh"}, {"dangling"}, {}, "a link to nothing is drawn as a link", {"orphan"}},
    {{"exa"}, {"old.bak"}, {},
     "exa drops the bright colours 90-97 and 100-107 (*.bak 00;90)", {"theme256"}},
    {{"lf"}, {"docs.README"}, {}, "lf matches a pattern that is no extension (*README) against whole "
     "names only"},
    {{"exa"}, {"a.tar", "b.tar.gz", "dir", "photo.png", "sock"}, {"depth 16"},
     "exa drops the bright colours 90-97 and 100-107, which --depth=16 writes"},
    // Names in another case than the patterns'.
    {{"bash", "exa", "tcsh", "tree", "zsh"}, {"PHOTO.PNG", "ARCHIVE.TAR"}, {},
     "a pattern matches names in its own case only, for GNU ls names in any case",
     {"case twins"}},
    {{"bash", "exa", "tcsh", "tree", "zsh"}, {"Photo.Png"}, {},
     "a pattern matches names in its own case only, for GNU ls names in any case, and "
     "--case-twins writes lower and upper case, not mixed"},
    {{"lf"}, {"chr"}, {"devices"}, "lf draws character devices in BLK's colours"},
    {{"tcsh", "lf"}, {"book.lagda.md"}, {"later longer"},
     "tcsh takes the first pattern that matches, .md, and lf a name's last extension alone; "
     "GNU ls the last, .lagda.md"},
    {{"bfs"}, {"capable"}, {}, "bfs draws CAPABILITY; Debian's GNU ls is built without the "
     "capability library and draws such a file as any other", {"theme256", "depth 16"}},
    // What colorenv --check notes, as these readers' differences.
    {{"tcsh", "lf"}, {"README.md"}, {"shadowed"},
     "the first pattern that matches a name wins, for GNU ls the last; zsh's line in the "
     "README reverses the list"},
    {{"lsd", "fdfind", "exa", "lf"}, {"link"}, {"link target"},
     "LINK target draws a link uncoloured, for GNU ls in its target's colours"},
    {{"tcsh"}, {"link"}, {"link target"},
     "colorenv -c leaves LINK target out, which ls-F writes to the terminal as an escape "
     "sequence: tcsh draws links in its own colours"},
    {{"tree", "zsh", "tcsh", "exa", "lf"}, ordinary, {"normal"},
     "with NORMAL set and FILE not, ordinary files are drawn plain, by GNU ls in NORMAL's colours"},
    {{"tcsh"}, any_name, {"normal"},
     "with NORMAL set and FILE not, ls-F carries the bold or background of a name into the "
     "next, whichever names come before",
     {}, true},
    {{"bash", "exa", "tcsh", "tree", "zsh"}, {"plain.txt", "hard.txt", "hard-link.txt"},
     {"upper case"}, ".TXT matches only names in upper case, for GNU ls names in any case"},
    {{"lf"}, ordinary, {"upper case"}, "lf never matches an extension in upper case"},
    {{"exa", "lf", "tcsh", "tree", "zsh"}, {"hard.txt", "hard-link.txt"}, {"hard links"},
     "no colour for files with several hard links"},
    {{"bash", "lf", "tree", "zsh"}, {"dangling"}, {"orphan"},
     "ORPHAN 00 draws a link to nothing plain, GNU ls in LINK's colours"},
};

const known_difference *known(const std::string &reader, const std::string &db,
                              const std::string &name) {
  for (const auto &d : known_differences)
    if (d.readers.count(reader) != 0 && (d.names.count(name) != 0 || d.names == any_name) &&
        (d.dbs.empty() ? d.except.count(db) == 0 : d.dbs.count(db) != 0))
      return &d;
  return nullptr;
}

std::string listing(const every_kind &folder, const std::string &db, const std::string &command) {
  const outcome got = run("/bin/sh", {"-c", set_up(db) + " && cd " +
                                                sh_quote(folder.dir.path()) + " && " + command},
                          unwrapped());
  EXPECT_EQ(got.status, 0) << command << ": " << got.err;
  return got.out;
}

void compare(const std::string &reader, const std::string &db,
             const std::map<std::string, look> &gnu,
             const std::map<std::string, look> &drawn) {
  for (const auto &[name, gnu_look] : gnu) {
    const auto at = drawn.find(name);
    if (at == drawn.end()) {
      ADD_FAILURE() << reader << " does not list " << name;
      continue;
    }
    const known_difference *why = known(reader, db, name);
    if (why == nullptr) {
      EXPECT_TRUE(at->second == gnu_look) << reader << " draws " << name << " in "
                                          << at->second << ", GNU ls in " << gnu_look;
    } else if (!why->some_of) {
      EXPECT_FALSE(at->second == gnu_look) << reader << " now draws " << name << " as GNU ls does, "
                                       << "which the test takes for a difference: " << why->why;
    }
  }
}

// A reader that draws only in a terminal: its start-up files, in a home
// folder of its own, evaluate colorenv's commands as a user's do; the
// pane's command starts it in the folder, and the keys make it draw.
struct terminal_reader {
  const char *program;
  std::vector<std::pair<std::string, std::string>> home_files;  // @COLORENV@, @DB@ replaced
  std::string command;
  std::vector<std::string> keys;
  std::size_t heading_lines;  // lines above the names, such as lf's path
};

// The README's line for zsh.
const std::string zsh_line = "zstyle ':completion:*' list-colors ${(Oa)${(s.:.)LS_COLORS}}";

const terminal_reader terminal_readers[] = {
    {"zsh",
     {{".zshrc", "eval \"$(@COLORENV@ @DB@)\"\nautoload -U compinit && compinit -u\n"
                 "zmodload zsh/complist\n" + zsh_line + "\nPS1='$ '\n"}},
     "ZDOTDIR=$HOME exec zsh",
     {"ls ", "Tab"},
     1},
    {"bash",
     {{".bashrc", "eval \"$(@COLORENV@ @DB@)\"\nPS1='$ '\n"},
      {".inputrc", "set colored-stats on\n"}},
     "INPUTRC=$HOME/.inputrc exec bash --noprofile -i",
     {"ls ", "Tab", "Tab"},
     1},
    {"tcsh",
     {{".tcshrc", "eval \"`@COLORENV@ -c @DB@`\"\nset color\nset prompt='$ '\n"}},
     "exec tcsh",
     {"ls-F", "Enter"},
     1},
    {"lf",
     {{"lfrc", "set nopreview\nset ratios 1\nset hidden\n"},
      {"start", "eval \"$(@COLORENV@ @DB@)\"\nexec lf -config \"$HOME/lfrc\" .\n"}},
     "exec sh \"$HOME/start\"",
     {},
     1},
};

std::string replaced(std::string text, const std::string &db) {
  for (const auto &[from, to] :
       {std::pair<std::string, std::string>{"@COLORENV@", sh_quote(testing_support::colorenv_path())},
        {"@DB@", db}})
    for (std::size_t at; (at = text.find(from)) != std::string::npos;)
      text.replace(at, from.size(), to);
  return text;
}

// The reader's screen once it shows every name, less its heading.
std::string screen_of(const terminal_reader &reader, const every_kind &folder,
                      const std::string &db) {
  scratch_dir home;
  for (const auto &[name, content] : reader.home_files)
    home.write(name, replaced(content, db));
  // A server of its own each time: one just killed may still hold its
  // socket, and a new session there fails with "server exited unexpectedly".
  static int servers = 0;
  const std::string tmux = "tmux -L colors-readers-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++servers) + " -f /dev/null ";
  const std::string pane = "cd " + sh_quote(folder.dir.path()) + " && env -i HOME=" +
                           sh_quote(home.path()) + " PATH=/usr/bin:/bin TERM=xterm-256color COLORTERM=truecolor " +
                           "LANG=C.UTF-8 sh -c " + sh_quote(reader.command);
  const outcome started =
      run("/bin/sh", {"-c", tmux + "new-session -d -x 200 -y 40 " + sh_quote(pane)}, unwrapped());
  EXPECT_EQ(started.status, 0) << started.err;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (const std::string &key : reader.keys) {
    run("/bin/sh", {"-c", tmux + "send-keys " + (key == "Tab" || key == "Enter" ? key : "-l " +
                                                 sh_quote(key))}, unwrapped());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  std::string screen;
  for (int tries = 0; tries < 50; ++tries) {
    screen = run("/bin/sh", {"-c", tmux + "capture-pane -e -p"}, unwrapped()).out;
    for (std::size_t i = 0; i < reader.heading_lines && screen.find('\n') != std::string::npos; ++i)
      screen.erase(0, screen.find('\n') + 1);
    std::string ignored;
    if (styles_of(screen, folder.names, ignored).size() == folder.names.size())
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  run("/bin/sh", {"-c", tmux + "kill-server"}, unwrapped());
  return screen;
}

// A tcsh started by a shell that set both variables, as a parent shell's
// start-up file would, draws by LSCOLORS: no pattern, no bold. The README
// says so, and to put the line in ~/.tcshrc.
TEST(Readers, TcshThatInheritsBothVariablesDrawsByLscolors) {
  if (!testing_support::have_program("tcsh") || !testing_support::have_program("tmux")) {
    if (require_clients())
      FAIL() << "tcsh or tmux is not installed";
    GTEST_SKIP() << "tcsh or tmux is not installed";
  }
  every_kind folder;
  const terminal_reader inheriting{
      "tcsh",
      {{"start", "eval \"$(@COLORENV@ @DB@)\"\nexec tcsh -f\n"}},
      "exec sh \"$HOME/start\"",
      {"set color; ls-F", "Enter"},
      1};
  const std::string db = sh_quote(std::string(COLORS_SOURCE_DIR) + "/examples/colors.db");
  std::string problems;
  const auto drawn = styles_of(screen_of(inheriting, folder, db), folder.names, problems);
  ASSERT_EQ(drawn.count("a.tar"), 1u) << problems;
  ASSERT_EQ(drawn.count("dir"), 1u) << problems;
  // GNU ls: a.tar in 01;31, dir in 01;34.
  EXPECT_EQ(drawn.at("a.tar"), look()) << drawn.at("a.tar");
  EXPECT_EQ(drawn.at("dir").fg, 4);
  EXPECT_FALSE(drawn.at("dir").bold);
  EXPECT_NE(file_text(std::string(COLORS_SOURCE_DIR) + "/README.md")
                .find("tcsh that inherits both variables draws by `LSCOLORS`"),
            std::string::npos);
}

TEST(Readers, TheReadmeLineForZshReversesTheList) {
  EXPECT_NE(file_text(std::string(COLORS_SOURCE_DIR) + "/README.md").find(zsh_line),
            std::string::npos);
}

// One database a test, so that they run side by side: most of the time is
// the terminal readers' waiting.
class Readers : public testing::TestWithParam<database> {};

TEST_P(Readers, EachDrawsEveryKindAsGnuLsDoes) {
  const database &each = GetParam();
  every_kind folder;
  scratch_dir written;
  const std::string source = std::string(COLORS_SOURCE_DIR) + each.path;
  std::string text = each.prepended + file_text(source);
  for (const auto &[from, to] : each.replaced) {
    // The line, with a comment after it or none.
    std::size_t at = text.find(from + "\t");
    if (at == std::string::npos)
      at = text.find(from + "\n");
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  const std::string path =
      each.prepended.empty() && each.replaced.empty() ? source : written.write("db", text);
  const std::string &db = each.name;
  // The database, after colorenv's options.
  const std::string operand = (each.options.empty() ? "" : each.options + " ") + sh_quote(path);
  std::string problems;
  const auto gnu = styles_of(listing(folder, operand, "ls --color=always -1 -A"), folder.names,
                             problems);
  ASSERT_EQ(gnu.size(), folder.names.size()) << problems;
  for (const piped_reader &reader : piped_readers) {
    if (!testing_support::have_program(reader.program)) {
      if (require_clients())
        ADD_FAILURE() << reader.program << " is not installed";
      continue;
    }
    const auto drawn = styles_of(listing(folder, operand, reader.command), folder.names, problems);
    compare(reader.program, db, gnu, drawn);
  }
  for (const terminal_reader &reader : terminal_readers) {
    if (!testing_support::have_program(reader.program) || !testing_support::have_program("tmux")) {
      if (require_clients())
        ADD_FAILURE() << reader.program << " or tmux is not installed";
      continue;
    }
    auto drawn = styles_of(screen_of(reader, folder, operand), folder.names, problems);
    // lf draws the line of its cursor reversed.
    for (auto &[name, shown] : drawn)
      shown.reverse = shown.reverse && std::string(reader.program) != "lf";
    compare(reader.program, db, gnu, drawn);
  }
  EXPECT_EQ(problems, "");
}

std::string test_name(const testing::TestParamInfo<database> &info) {
  std::string name;
  for (const char c : info.param.name)
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Databases, Readers, testing::ValuesIn(databases), test_name);

}  // namespace
