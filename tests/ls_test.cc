// The two ls programs as the readers of what the tools write: FreeBSD's ls
// reading an LSCOLORS value must draw every kind of file as GNU ls draws it
// from colorconv's LS_COLORS for that value, and GNU ls must read every
// LS_COLORS that colorenv prints without a warning or an escape but SGR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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


// Each line's name, with the look it is drawn in; escapes other than SGR
// (a character-set choice, as terminfo's sgr0 sends) are counted in other.
std::map<std::string, look> looks_of(const std::string &listing, int &other) {
  std::map<std::string, look> looks;
  look current;
  std::string name;
  bool named = false;
  look name_look;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    const char c = listing[i];
    if (c == '\x1b' && i + 1 < listing.size() && listing[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < listing.size() && ((listing[j] >= '0' && listing[j] <= '9') || listing[j] == ';'))
        ++j;
      if (j < listing.size() && listing[j] == 'm')
        apply_sgr(listing.substr(i + 2, j - i - 2), current);
      else
        ++other;
      i = j;
    } else if (c == '\x1b') {
      ++other;
      i += 2;  // ESC ( B
    } else if (c == '\n') {
      looks[name] = name_look;
      name.clear();
      named = false;
    } else {
      if (!named)
        name_look = current;
      named = true;
      name += c;
    }
  }
  return looks;
}

// One file of each of the eleven kinds, with the position of its pair, and
// those that BSD ls draws with the pair of another: a sticky directory that
// others cannot write, a directory to it, and a link to nothing, a link.
struct kinds {
  scratch_dir dir;
  std::vector<std::pair<std::string, std::size_t>> files;
  std::vector<std::pair<std::string, std::size_t>> drawn_as_others = {{"sticky", 0},
                                                                      {"dangling", 1}};

  kinds() {
    const std::string d = dir.path() + "/";
    ::mkdir((d + "dir").c_str(), 0755);
    ::symlink("dir", (d + "link").c_str());
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sock = d + "sock";
    sock.copy(address.sun_path, sizeof address.sun_path - 1);
    ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::close(s);
    ::mkfifo((d + "pipe").c_str(), 0644);
    for (const auto &[name, mode] : {std::pair{"exe", 0755}, {"suid", 04755}, {"sgid", 02755}}) {
      dir.write(name, "#!/bin/sh\n");
      ::chmod((d + name).c_str(), static_cast<mode_t>(mode));
    }
    ::mkdir((d + "tw").c_str(), 0755);
    ::chmod((d + "tw").c_str(), 01777);
    ::mkdir((d + "ow").c_str(), 0755);
    ::chmod((d + "ow").c_str(), 0777);
    ::mkdir((d + "sticky").c_str(), 0755);
    ::chmod((d + "sticky").c_str(), 01755);
    ::symlink("nothing", (d + "dangling").c_str());
    files = {{"dir", 0}, {"link", 1}, {"sock", 2}, {"pipe", 3}, {"exe", 4}, {"/dev/null", 6},
             {"suid", 7}, {"sgid", 8}, {"tw", 9}, {"ow", 10}};
    // A block device, where the machine has one.
    for (const char *block : {"/dev/loop0", "/dev/sda", "/dev/vda", "/dev/nvme0n1", "/dev/ram0"}) {
      struct stat st;
      if (::stat(block, &st) == 0 && S_ISBLK(st.st_mode)) {
        files.emplace_back(block, 5);
        break;
      }
    }
  }

  std::string operands() const {
    std::string list;
    for (const auto &file : files)
      list += " " + sh_quote(file.first);
    for (const auto &file : drawn_as_others)
      list += " " + sh_quote(file.first);
    return list;
  }
};

std::string bsd_ls() {
  const char *path = std::getenv("COLORS_BSD_LS");
  return path != nullptr ? path : "";
}

bool have_gnu_ls() {
  return run("/bin/sh", {"-c", "ls --version"}, unwrapped()).out.find("GNU coreutils") !=
         std::string::npos;
}

#define NEED(condition, what)                  \
  do {                                         \
    if (!(condition)) {                        \
      if (require_clients())                   \
        FAIL() << what << " is not at hand";   \
      GTEST_SKIP() << what << " is not at hand"; \
    }                                          \
  } while (0)

// The letter that BSD ls takes for a place of the value.
char letter_at(const std::string &value, std::size_t i) {
  const std::string defaults = "exfxcxdxbxegedabagacad";
  const char c = i < value.size() ? value[i] : defaults[i];
  return c >= '0' && c <= '7' ? static_cast<char>(c - '0' + 'a') : c;
}

// FreeBSD's ls is built from sources outside the project, so its tests skip
// where COLORS_BSD_LS does not name it.
#define NEED_BSD_LS()                                                   \
  do {                                                                  \
    if (bsd_ls().empty())                                               \
      GTEST_SKIP() << "COLORS_BSD_LS does not name FreeBSD's ls";       \
  } while (0)

// The two variables a start-up file sets from the database with
// colorenv's options.
struct set_variables {
  std::string ls_colors, lscolors;
};

set_variables set_by_colorenv(const std::string &options, const std::string &db) {
  const outcome set = run("/bin/sh", {"-c", "eval \"$(" +
                                                sh_quote(testing_support::colorenv_path()) + " " +
                                                options + sh_quote(db) +
                                                ")\" && printenv LS_COLORS LSCOLORS"},
                          unwrapped());
  EXPECT_EQ(set.status, 0) << set.err;
  const std::size_t end = set.out.find('\n');
  return {set.out.substr(0, end), end == std::string::npos ? "" : set.out.substr(end + 1, 22)};
}

// What each ls draws of the files with the value given it.
outcome bsd_listing(const kinds &files, const std::string &lscolors) {
  return run("/bin/sh", {"-c", "cd " + sh_quote(files.dir.path()) +
                                   " && CLICOLOR_FORCE=1 TERM=xterm LSCOLORS=" +
                                   sh_quote(lscolors) + " exec " + sh_quote(bsd_ls()) + " -G -d" +
                                   files.operands()},
             unwrapped());
}

outcome gnu_listing(const kinds &files, const std::string &ls_colors) {
  return run("/bin/sh", {"-c", "cd " + sh_quote(files.dir.path()) + " && LS_COLORS=" +
                                   sh_quote(ls_colors) + " exec ls --color=always -d" +
                                   files.operands()},
             unwrapped());
}

TEST(BsdLs, DrawsEveryKindAsGnuLsDrawsTheConversion) {
  NEED_BSD_LS();
  NEED(have_gnu_ls(), "GNU ls");
  kinds files;
  const std::string alphabet = "abcdefghABCDEFGHxX";
  std::vector<std::string> values = {"Exfxcxdxbxegedabagacad", std::string(22, 'x'),
                                     std::string(22, 'X'), "Gx", "0x1x2x3x4x5x6x7x01234567",
                                     "GxFxCxDxBxegedabagaced", "ExGxFxdaCxDaDahbadacec"};
  std::mt19937 random(20261218);
  for (int i = 0; i < 60; ++i) {
    std::string value;
    // Short values too, but not the empty one, which colorconv refuses.
    const std::size_t size = i % 10 == 9 ? random() % 20 / 2 * 2 + 2 : 22;
    for (std::size_t j = 0; j < size; ++j)
      value += alphabet[random() % alphabet.size()];
    values.push_back(value);
  }
  for (const std::string &value : values) {
    SCOPED_TRACE(value);
    const outcome converted = run(testing_support::colorconv_path(), {value});
    ASSERT_EQ(converted.status, 0) << converted.err;
    const std::string ls_colors = converted.out.substr(0, converted.out.size() - 1);
    const outcome bsd = bsd_listing(files, value);
    const outcome gnu = gnu_listing(files, ls_colors);
    ASSERT_EQ(gnu.err, "");
    int other = 0;
    const auto bsd_looks = looks_of(bsd.out, other);
    const auto gnu_looks = looks_of(gnu.out, other);
    auto every_kind = files.files;
    every_kind.insert(every_kind.end(), files.drawn_as_others.begin(),
                      files.drawn_as_others.end());
    for (const auto &[name, position] : every_kind) {
      look drawn = bsd_looks.at(name);
      // BSD ls draws an X in front plain; the conversion keeps its bold.
      if (letter_at(value, 2 * position) == 'X')
        drawn.bold = true;
      EXPECT_EQ(drawn, gnu_looks.at(name)) << name << " with " << ls_colors;
    }
  }
}

// What a terminal of 16 or 8 colours shows: a bright colour in front as
// bold in its plain colour, which such terminals draw bright, and one
// behind as its plain colour, which is all that BSD ls can give.
look as_eight_colours(look l) {
  if (l.fg >= 8 && l.fg < 16) {
    l.fg -= 8;
    l.bold = true;
  }
  if (l.bg >= 8 && l.bg < 16)
    l.bg -= 8;
  return l;
}

// At 16 and 8 colours, LSCOLORS follows the mapped colours: FreeBSD's ls
// draws every kind as GNU ls draws the LS_COLORS of the same run, for the
// 256-colour sample, a 24-bit theme and the sample.
TEST(BsdLs, DrawsWhatGnuLsDrawsAtSixteenAndEightColours) {
  NEED_BSD_LS();
  NEED(have_gnu_ls(), "GNU ls");
  kinds files;
  const std::string source = COLORS_SOURCE_DIR;
  const std::string theme24 = files.dir.write(
      "theme24.db", "DIR 01;38;2;97;175;239\nLINK 38;2;86;182;194\nSOCK 38;2;198;120;221\n"
                    "FIFO 38;2;229;192;123;48;2;40;44;52\nEXEC 38;2;152;195;121\n"
                    "BLK 38;2;209;154;102;48;2;40;44;52\nCHR 38;2;209;154;102;48;2;40;44;52\n"
                    "SETUID 38;2;40;44;52;48;2;224;108;117\n"
                    "SETGID 38;2;40;44;52;48;2;229;192;123\n"
                    "STICKY_OTHER_WRITABLE 38;2;40;44;52;48;2;152;195;121\n"
                    "OTHER_WRITABLE 38;2;97;175;239;48;2;152;195;121\n");
  for (const std::string &db :
       {source + "/examples/theme256.db", theme24, source + "/examples/colors.db"})
    for (const char *depth : {"16", "8"}) {
      SCOPED_TRACE(db + " at " + depth);
      const auto [ls_colors, lscolors] = set_by_colorenv(std::string("--depth=") + depth + " ", db);
      ASSERT_EQ(lscolors.size(), 22u);
      const outcome bsd = bsd_listing(files, lscolors);
      const outcome gnu = gnu_listing(files, ls_colors);
      ASSERT_EQ(gnu.err, "");
      int other = 0;
      const auto bsd_looks = looks_of(bsd.out, other);
      const auto gnu_looks = looks_of(gnu.out, other);
      for (const auto &[name, position] : files.files) {
        // Every kind has a colour in these databases, and so a letter.
        EXPECT_NE(lscolors.substr(2 * position, 2), "xx") << name;
        EXPECT_EQ(as_eight_colours(bsd_looks.at(name)), as_eight_colours(gnu_looks.at(name)))
            << name << " with " << ls_colors << " and " << lscolors;
      }
    }
}

// Where a database sets no permission kind, colorenv writes GNU ls's own
// colours for them: GNU ls draws every kind as it did from the database's
// entries alone, and FreeBSD's ls, which has no colours of its own for
// them, now draws them as GNU ls does.
TEST(BsdLs, DrawsThePermissionKindsADatabaseLeavesUnsetAsGnuLs) {
  NEED(have_gnu_ls(), "GNU ls");
  kinds files;
  const std::string db = files.dir.write("db", "DIR 01;34\nLINK 01;36\nEXEC 01;32\n");
  const auto [ls_colors, lscolors] = set_by_colorenv("", db);
  ASSERT_EQ(lscolors.size(), 22u);
  const auto gnu_with = [&files](const std::string &value) {
    const outcome gnu = gnu_listing(files, value);
    EXPECT_EQ(gnu.err, "");
    int other = 0;
    return looks_of(gnu.out, other);
  };
  const auto gnu = gnu_with(ls_colors);
  EXPECT_EQ(gnu, gnu_with("di=01;34:ln=01;36:ex=01;32:")) << ls_colors;
  NEED_BSD_LS();
  int other = 0;
  const auto bsd_looks = looks_of(bsd_listing(files, lscolors).out, other);
  for (const char *name : {"suid", "sgid", "tw", "ow"})
    EXPECT_EQ(bsd_looks.at(name), gnu.at(name)) << name << " with " << lscolors;
}

// What BSD ls says of the values colorconv reads in the older form or
// refuses.
TEST(BsdLs, WarnsOfWhatColorconvWarnsOfOrRefuses) {
  NEED_BSD_LS();
  const struct {
    std::string value;
    std::string bsd_warning;
    int colorconv_status;
  } cases[] = {
      {"0x1x", "LSCOLORS should use characters a-h instead of 0-9", 0},
      {"Exfxcxdxbxegedabagacaz", "invalid character 'z' in LSCOLORS env var", 65},
      {"E8", "invalid character '8' in LSCOLORS env var", 65},
  };
  for (const auto &c : cases) {
    const outcome bsd = run("/bin/sh", {"-c", "CLICOLOR_FORCE=1 TERM=xterm LSCOLORS=" +
                                                  sh_quote(c.value) + " exec " +
                                                  sh_quote(bsd_ls()) + " -G -d /"},
                            unwrapped());
    EXPECT_NE(bsd.err.find(c.bsd_warning), std::string::npos) << c.value << ": " << bsd.err;
    const outcome converted = run(testing_support::colorconv_path(), {c.value});
    EXPECT_EQ(converted.status, c.colorconv_status) << c.value;
    EXPECT_NE(converted.err, "") << c.value;
  }
}

// Over the hostile names and a generated corpus of bytes GNU ls reads
// specially: whatever colorenv prints, GNU ls reads without a word and
// writes only SGR around the names.
TEST(GnuLs, ReadsEveryLsColorsColorenvPrints) {
  NEED(have_gnu_ls(), "GNU ls");
  scratch_dir dir;
  const std::string files = dir.path() + "/files";
  ::mkdir(files.c_str(), 0755);
  for (const char *name : {"a.tar", "b\\x", "c^d", "it's", "e.gz", "sub"})
    dir.write(std::string("files/") + name, "");
  std::mt19937 random(20261218);
  const std::string bytes = "\\^:=;01345@[?~x \x1b\x07#*.\"'$ab";
  for (int round = 0; round < 30; ++round) {
    std::string db = "DIR 01;34\n*.tar 01;31\n.it's 1\n*\\\\ 1\n*^[ 1\nLINK 01;36\\\n";
    for (int line = 0; line < 40; ++line) {
      const int kind = static_cast<int>(random() % 3);
      std::string name = kind == 0 ? "*" : kind == 1 ? "." : "EXEC";
      if (kind != 2)
        for (std::size_t i = random() % 6 + 1; i > 0; --i)
          name += bytes[random() % bytes.size()];
      std::string value;
      for (std::size_t i = random() % 8; i > 0; --i)
        value += bytes[random() % bytes.size()];
      db += name + " " + value + "\n";
    }
    const std::string path = dir.write("gen.db", db);
    const outcome got = run("/bin/sh", {"-c", "eval \"$(" +
                                                  sh_quote(testing_support::colorenv_path()) + " " +
                                                  sh_quote(path) + " 2>/dev/null)\" && cd " +
                                                  sh_quote(files) + " && ls --color=always -1A"},
                            unwrapped());
    EXPECT_EQ(got.err, "") << db;
    EXPECT_EQ(got.status, 0) << db;
    int other = 0;
    looks_of(got.out, other);
    EXPECT_EQ(other, 0) << db;
    for (const char c : got.out)
      EXPECT_TRUE(c == '\x1b' || c == '\n' || static_cast<unsigned char>(c) >= 0x20)
          << testing::PrintToString(got.out);
  }
}

// What GNU ls refuses whole, asked of GNU ls itself: colorconv names an
// entry for which GNU ls reads no colour at all exactly where GNU ls says
// the value is unparsable, in conversion, --database and --show, its
// output and status as they were.
TEST(GnuLs, RefusesWholeWhatColorconvSaysItRefuses) {
  NEED(have_gnu_ls(), "GNU ls");
  const struct {
    std::string value;
    bool refused;
  } cases[] = {
      {"di=01;34:.tar=01;31", true},     // database syntax, for *.tar=
      {"di=01;34:xx=1", true},           // a key it does not know
      {"di=01;34:DI=1", true},           // nor in upper case
      {"di=01;34:*.x", true},            // no '='
      {"di=01;34:ln=01;36: foo", true},  // words after the last ':'
      {"'di=01;34:ln=01;36", true},      // the quote of a command
      {"di=01;34:x", true},
      {"di=01;34:dii=1", true},
      {"di=01;34:d=1", true},
      {"di=01;34:=1", true},
      {"di=01;34:", false},
      {"di=01;34::ln=01;36", false},
      {"di=01;34:*.x=", false},
      {"di=01;34:*=1", false},
      {"do=01:mh=01:ca=1:cl=1:rs=0:ex=", false},
      {"di=\\q", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    const outcome gnu = run("/bin/sh", {"-c", "LS_COLORS=" + sh_quote(c.value) +
                                                  " exec ls --color=always -d /"},
                            unwrapped());
    EXPECT_EQ(gnu.err.find("unparsable value for LS_COLORS") != std::string::npos, c.refused)
        << gnu.err;
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{c.value}, {"-d", c.value}, {"-s", c.value}}) {
      const outcome got = run(testing_support::colorconv_path(), args);
      EXPECT_EQ(got.status, 0) << got.err;
      EXPECT_EQ(got.err.find("GNU ls reads no colour at all") != std::string::npos, c.refused)
          << got.err;
      if (args[0] == "-s") {
        EXPECT_EQ(got.out.find("GNU ls refuses this LS_COLORS whole") != std::string::npos,
                  c.refused);
      }
    }
  }
  // The environment's value, drawn as it is, says so above its table.
  const outcome shown = run("/bin/sh", {"-c", "LS_COLORS='di=01;34:.tar=01;31' COLUMNS=80 exec " +
                                                  sh_quote(testing_support::colorconv_path()) +
                                                  " --show"},
                            unwrapped());
  EXPECT_EQ(shown.out.substr(0, shown.out.find('\n')),
            "GNU ls refuses this LS_COLORS whole and draws no colours (see the warnings).");
  EXPECT_EQ(shown.err, "colorconv: '.tar=01;31': GNU ls reads no colour at all from a value "
                       "that holds it: write '*.tar=01;31' for the names that end in it\n");
}

// --show draws each LSCOLORS letter as FreeBSD's ls draws it.
TEST(BsdLs, ShowDrawsEveryLetterAsItDoes) {
  NEED_BSD_LS();
  scratch_dir dir;
  ::mkdir((dir.path() + "/src").c_str(), 0755);
  const std::string letters = "abcdefghABCDEFGHxX01234567";
  std::vector<std::string> pairs;
  for (const char fg : letters)
    for (const char bg : std::string("xXaA"))
      pairs.push_back({fg, bg});
  for (const char bg : letters)
    for (const char fg : std::string("xXaA"))
      pairs.push_back({fg, bg});
  for (const std::string &pair : pairs) {
    SCOPED_TRACE(pair);
    const std::string value = pair + std::string(20, 'x');
    const outcome bsd = run("/bin/sh", {"-c", "cd " + sh_quote(dir.path()) +
                                                  " && CLICOLOR_FORCE=1 TERM=xterm LSCOLORS=" +
                                                  sh_quote(value) + " exec " + sh_quote(bsd_ls()) +
                                                  " -G -d src"},
                            unwrapped());
    int other = 0;
    const look drawn = looks_of(bsd.out, other).at("src");
    const outcome shown = run("/bin/sh", {"-c", "COLUMNS=100 exec " +
                                                    sh_quote(testing_support::colorconv_path()) +
                                                    " --show " + sh_quote(value) + " 2>/dev/null"},
                              unwrapped());
    // The directory row's last sample is BSD ls's.
    const std::size_t row = shown.out.find("directory");
    ASSERT_NE(row, std::string::npos) << shown.out;
    const std::string line = shown.out.substr(row, shown.out.find('\n', row) - row);
    const auto cells = cells_of(line);
    ASSERT_FALSE(cells.empty());
    const look shown_look = cells.back().second;
    EXPECT_EQ(shown_look, drawn) << testing::PrintToString(line);
  }
}

// --show's GNU side draws each kind as GNU ls does, its own colours where
// LS_COLORS has no entry for the kind: set empty, of one pattern, and the
// sample database's.
TEST(GnuLs, ShowDrawsEveryKindAsGnuLsDoes) {
  NEED(have_gnu_ls(), "GNU ls");
  kinds files;
  scratch_dir dir;
  const std::string one_pattern = dir.write("tar.db", ".tar 01;31\n");
  const std::string sample = std::string(COLORS_SOURCE_DIR) + "/examples/colors.db";
  const std::string colorenv = sh_quote(testing_support::colorenv_path());
  const char *const samples[] = {"src", "latest", "sock", "fifo", "run.sh", "sda",
                                 "tty", "passwd", "wall", "tmp", "shared"};
  const struct {
    std::string what, set_up, show;
  } cases[] = {
      {"LS_COLORS set empty", "LS_COLORS=; export LS_COLORS",
       sh_quote(testing_support::colorconv_path()) + " --show"},
      {"one pattern", "eval \"$(" + colorenv + " " + sh_quote(one_pattern) + ")\"",
       colorenv + " --show " + sh_quote(one_pattern)},
      {"the sample", "eval \"$(" + colorenv + " " + sh_quote(sample) + ")\"",
       colorenv + " --show " + sh_quote(sample)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const outcome shown = run("/bin/sh", {"-c", c.set_up + "; COLUMNS=80 " + c.show}, unwrapped());
    ASSERT_EQ(shown.status, 0) << shown.err;
    const outcome listed = run("/bin/sh", {"-c", c.set_up + "; cd " + sh_quote(files.dir.path()) +
                                                     " && exec ls --color=always -d" +
                                                     files.operands()},
                               unwrapped());
    ASSERT_EQ(listed.err, "");
    int other = 0;
    const auto drawn = looks_of(listed.out, other);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = shown.out.find('\n', start)) != std::string::npos;
         start = end + 1)
      lines.push_back(shown.out.substr(start, end - start));
    const std::size_t first_row = lines[0].find("kind") != std::string::npos ? 1 : 2;
    ASSERT_GT(lines.size(), first_row + 11) << shown.out;
    for (const auto &[name, position] : files.files) {
      const auto cells = cells_of(lines[first_row + position]);
      std::string text;
      for (const auto &cell : cells)
        text += cell.first;
      // The GNU side's sample is the first, after the key and value.
      const std::size_t at = text.find(std::string(" ") + samples[position] + " ");
      ASSERT_NE(at, std::string::npos) << text;
      EXPECT_EQ(cells[at + 1].second, drawn.at(name)) << name << ": " << text;
    }
  }
}

}  // namespace
