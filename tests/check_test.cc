// colorenv --check as a user runs it: the FILE:LINE: list on standard
// output, nothing on standard error, and the status that tells a warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "tests/run.h"

namespace {

using namespace std::string_literals;
using testing_support::outcome;
using testing_support::run_options;
using testing_support::scratch_dir;

outcome colorenv(const std::vector<std::string> &args, const std::string &input = "") {
  run_options options;
  options.input = input;
  return testing_support::run(testing_support::colorenv_path(), args, options);
}

// Once, at the first pattern: the readers that match one case.
std::string case_note(int line, const std::string &name) {
  return "@:" + std::to_string(line) + ": note: " + name + ": GNU ls, lsd, fd and bfs match "
         "patterns in any case (photo.JPG by .jpg); tree, zsh, bash, tcsh and exa in the "
         "pattern's case only: --case-twins writes each in upper case too\n";
}

// The permission kinds left unset, of the whole file: kinds named, their
// entries, and whether STICKY is among them.
std::string own_note(const std::string &kinds, const std::string &entries, bool sticky) {
  return "@: note: " + kinds + " are not set: colorenv writes GNU ls's own colours for them (" +
         entries + "), so that tree, lf and BSD ls draw what GNU ls draws; exa and tcsh draw "
         "such files as executables and directories" +
         (sticky ? "; BSD ls has no letter for STICKY, and draws sticky directories as "
                   "directories" : "") + "\n";
}

const std::string all_own_note =
    own_note("SETUID, SETGID, STICKY_OTHER_WRITABLE, OTHER_WRITABLE and STICKY",
             "su=37;41 sg=30;43 tw=30;42 ow=34;42 st=37;44", true);
const std::string all_but_sticky_note =
    own_note("SETUID, SETGID, STICKY_OTHER_WRITABLE and OTHER_WRITABLE",
             "su=37;41 sg=30;43 tw=30;42 ow=34;42", false);
const std::string lf_whole_names = "lf matches a pattern that is no extension against whole "
                                   "names only, where GNU ls matches the ends of names too\n";
const std::string plain_bold = "FreeBSD's ls draws bold with no colour in front plain; the pair "
                               "is Xx\n";

// A database, the options before it, and what --check prints of it, each
// "@" in place of the name it gives the database; the status.
struct check_case {
  const char *what;
  std::string db;
  std::vector<std::string> options;
  std::string out;
  int status;
  bool from_stdin = false;  // the database on standard input, named so
};

std::vector<check_case> check_cases() {
  return {
    {"what a user may not mean, in line order, then what the whole file shows",
     "DIR 01;34\nLNIK 01;36\nLINK 01;36\n.tar 01;31\nDIR 01;35\nEXEC 01;38;5;208\n"
     "*.tar 01;33\nSETUID 05;37;41\nDIR 01;3x\nLNK 36\n*README 38;5;1\n",
     {},
     "@:2: warning: 'LNIK' is not a keyword: line ignored; did you mean LINK?\n" +
         case_note(4, ".tar") +
     "@:5: warning: DIR overrides line 1 with another value: this line wins\n"
     "@:6: note: EXEC 01;38;5;208: LSCOLORS has no letter for 38;5;208; the pair is "
     "Xx, or Bx with -n\n"
     "@:7: warning: *.tar overrides line 4 (.tar) with another value: this line wins\n"
     "@:8: note: SETUID 05;37;41: LSCOLORS has no letter for 05; the pair is hb\n"
     "@:8: note: SETUID: exa and tcsh draw setuid, setgid, sticky and other-writable "
     "files as executables and directories\n"
     "@:9: warning: left out: '01;3x' is not an attribute list: 'x' is not a digit or ';'\n"
     "@:10: warning: LNK overrides line 3 (LINK) with another value: this line wins\n"
     "@:11: note: *README: " + lf_whole_names +
         own_note("SETGID, STICKY_OTHER_WRITABLE, OTHER_WRITABLE and STICKY",
                  "sg=30;43 tw=30;42 ow=34;42 st=37;44", true),
     1},
    // A line with no value, a NUL that cuts a line, an LS_COLORS key or a
    // bare extension for a word, a key repeated with the same value (a
    // note), colours with no letter named each, one colour in front and
    // behind, an extended colour past its range.
    {"each thing told once",
     "MISSING\n.png\nDIR 01;3\0" "4\nfi 00\ntar 01;31\n.log 02;37\n.log 02;37\n"
     "LINK 48;5;230;38;5;136;01;05\n.v 33;43\nEXEC 38;5;300\n"s,
     {},
     "@:1: warning: MISSING has no value, so ls draws such names uncoloured: write "
     "00 if that is meant\n" +
     case_note(2, ".png") +
     "@:2: warning: .png has no value, so ls draws such names uncoloured: write 00 "
     "if that is meant\n" +
     "@:3: warning: a NUL byte at byte 9 ends the line there: what follows it is left out\n"
     "@:3: note: DIR 01;3: LSCOLORS has no letter for 3; the pair is Xx\n"
     "@:3: note: DIR 01;3: " + plain_bold +
     "@:4: warning: 'fi' is not a keyword: line ignored; did you mean FILE?\n"
     "@:5: warning: 'tar' is not a keyword: line ignored; did you mean .tar?\n"
     "@:7: note: .log repeats line 6 with the same value\n"
     "@:8: note: LINK 48;5;230;38;5;136;01;05: LSCOLORS has no letter for 38;5;136, "
     "48;5;230 or 05; the pair is Xx, or Bd with -n\n"
     "@:9: note: .v 33;43: the front and back are the same colour, so names drawn "
     "in it cannot be read\n"
     "@:10: warning: '38;5;300' is no colour: 38;5 and 48;5 take one number, 38;2 "
     "and 48;2 three, each from 0 to 255\n" + all_own_note,
     1},
    {"CLRTOEOL, which tcsh refuses",
     "DIR 01;34\nCLRTOEOL \x1b[K\n",
     {},
     "@:2: warning: CLRTOEOL sets cl, which tcsh does not know: it refuses such an LS_COLORS, "
     "even from a parent shell, and stops a start-up file that sets it (colorenv -c leaves it "
     "out)\n" + all_own_note,
     1},
    {"a shared theme that only repeats lines checks clean",
     ".log 02;37\nDIR 01;34\n.log 02;37\nSTICKY 01;34\n",
     {},
     case_note(1, ".log") + "@:3: note: .log repeats line 1 with the same value\n" +
         all_but_sticky_note,
     0},
    {"notes alone leave the status 0, whatever the syntax",
     "DIR 38;5;33\nSTICKY 38;5;33\n",
     {"-c"},
     "@:1: note: DIR 38;5;33: LSCOLORS has no letter for 38;5;33; the pair is xx, or Ex with "
     "-n\n" + all_but_sticky_note,
     0},
    // One that comes after the shorter one is drawn.
    {"a pattern that a later, shorter one ends is never drawn by GNU ls",
     "LINK 1\n*readme.md 01;33\n.md 33\n*.tar.gz 31\n.gz 32\n.tar.gz 35\n",
     {},
     "@:1: note: LINK 1: " + plain_bold + case_note(2, "*readme.md") +
     "@:2: note: *readme.md: " + lf_whole_names +
     "@:2: note: *readme.md is never drawn by GNU ls: *.md on line 3 matches every name it "
     "does, and the last match wins; tcsh and lf take the first\n"
     "@:6: warning: .tar.gz overrides line 4 (*.tar.gz) with another value: this line wins\n"
     "@:6: note: .tar.gz: tcsh and lf draw such names with *.gz on line 5, which matches them "
     "first; GNU ls, and zsh with the README's line, with this one\n" + all_own_note,
     1, true},
    {"what other readers draw otherwise: a note for each kind, once, naming them",
     "NORMAL 32\nORPHAN 00\n.TXT 01\n.txt 32\nMULTIHARDLINK 33\nRESET 1\nLEFT \\e[\n"
     "CAPABILITY 30;41\n*.bak 00;90\n*.old 91\nDIR 38;5;91\nSTICKY 38;5;91\nEXEC 32\n"
     "SETUID 32\nSETGID 30;43\n*.TXT 01\n",
     {},
     "@:1: note: NORMAL is set and FILE is not set: tree, zsh, tcsh, exa and lf draw "
     "ordinary files plain, GNU ls in NORMAL's colours\n"
     "@:2: note: ORPHAN 00: GNU ls draws links to nothing in LINK's colours; zsh, "
     "bash, tree and lf draw them plain\n" + case_note(3, ".TXT") +
     "@:3: note: .TXT: lf never matches an extension with upper-case letters, as it reads "
     "names' extensions in lower case\n"
     "@:5: note: MULTIHARDLINK: exa, tcsh, lf, tree and zsh draw files with several "
     "hard links as any other\n"
     "@:6: note: RESET: lsd, exa, fd and lf ignore LEFT, RIGHT, END and a RESET other "
     "than 0, and tree reads no escape in them but ^[\n"
     "@:8: note: CAPABILITY: bfs draws files with capabilities in it; GNU ls as Debian builds it "
     "(without the capability library), lsd, exa, fd, tree, lf, zsh, bash and tcsh as any "
     "other\n"
     "@:9: note: *.bak 00;90: exa drops the bright colours 90-97 and 100-107\n"
     "@:11: note: DIR 38;5;91: LSCOLORS has no letter for 38;5;91; the pair is xx, or "
     "fx with -n\n"
     "@:15: note: SETGID: exa and tcsh draw setuid, setgid, sticky and other-writable "
     "files as executables and directories\n"
     "@:16: note: *.TXT repeats line 3 (.TXT) with the same value\n"
     "@:16: note: *.TXT differs from .txt on line 4 only by case: GNU ls draws names "
     "in either case in this line's colours, tree, zsh, bash, tcsh and exa each in its own\n" +
         own_note("STICKY_OTHER_WRITABLE and OTHER_WRITABLE", "tw=30;42 ow=34;42", false),
     0, true},
    // The 91 after a 38 that takes no 5 or 2 is a colour of its own; the
    // 91 of 38;2;1;2;91 is the blue of a 24-bit colour.
    {"the bright colour noted where the line has one",
     "*.x 38;2;1;2;91\nEXEC 38;91\n",
     {},
     case_note(1, "*.x") +
     "@:2: note: EXEC 38;91: exa drops the bright colours 90-97 and 100-107\n"
     "@:2: note: EXEC 38;91: LSCOLORS has no letter for 91; the pair is xx, or Bx with -n\n" +
         all_own_note,
     0, true},
    // At a depth, what the readers and LSCOLORS make of what it writes:
    // 16 writes bright colours, which exa drops, and LSCOLORS takes the
    // letters of the colours written, losing only what has no letter.
    {"--depth=16: the bright colours it writes, and no LSCOLORS note for colours",
     "DIR 01;38;5;68\nSETUID 05;38;5;231;48;5;160\n",
     {"--depth=16"},
     "@:1: note: DIR 01;38;5;68, 01;94 at --depth=16: exa drops the bright colours 90-97 and "
     "100-107\n"
     "@:2: note: SETUID 05;38;5;231;48;5;160: LSCOLORS has no letter for 05; the pair is Hb\n"
     "@:2: note: SETUID: exa and tcsh draw setuid, setgid, sticky and other-writable files "
     "as executables and directories\n" +
         own_note("SETGID, STICKY_OTHER_WRITABLE, OTHER_WRITABLE and STICKY",
                  "sg=30;43 tw=30;42 ow=34;42 st=37;44", true),
     0, true},
    {"--depth=8: no bright colour left to note",
     "DIR 01;38;5;68\n",
     {"--depth=8"},
     all_own_note,
     0, true},
    // On a background: each front colour under 3:1 on it, each pair under
    // 3:1 on itself, and one line that sums them up.
    {"--background=light: what does not read on white",
     "DIR 01;33\nEXEC 38;5;226\nFIFO 38;5;236;48;5;234\n.png 38;2;0;0;0\n",
     {"--background=light"},
     "@:1: note: DIR 01;33: its colour contrasts 1.70:1 with the light background (#ffffff), "
     "under the 3:1 that reading needs (0-15 as xterm draws them)\n"
     "@:2: note: EXEC 38;5;226: its colour contrasts 1.07:1 with the light background "
     "(#ffffff), under the 3:1 that reading needs\n"
     "@:2: note: EXEC 38;5;226: LSCOLORS has no letter for 38;5;226; the pair is xx, or Dx with "
     "-n\n"
     "@:3: note: FIFO 38;5;236;48;5;234: its front and back colours contrast 1.29:1, under the "
     "3:1 that reading needs\n"
     "@:3: note: FIFO 38;5;236;48;5;234: LSCOLORS has no letter for 38;5;236 or 48;5;234; the "
     "pair is xx, or ha with -n\n" + case_note(4, ".png") + all_own_note +
         "@: note: 3 of 4 coloured entries under 3:1 on the light background (#ffffff): "
         "--background moves those without a background of their own\n",
     0, true},
    {"LINK target, which tcsh's ls-F writes to the terminal",
     "LINK target\n",
     {},
     "@:1: note: LINK target: lsd, fd, exa and lf draw links uncoloured, not in their "
     "targets' colours\n"
     "@:1: warning: LINK target: tcsh's ls-F writes it to the terminal as an escape "
     "sequence, even from a parent shell's LS_COLORS (colorenv -c leaves it out)\n"
     "@:1: note: LINK target: LSCOLORS has no letter for it, and BSD ls draws links with xx, "
     "uncoloured\n" + all_own_note,
     1, true},
    {"what FreeBSD's ls draws plain: bold with no colour in front",
     "LINK 01\nDIR 04;34\nEXEC 01;41\n",
     {"--bsd=freebsd"},
     "@:1: note: LINK 01: " + plain_bold +
     "@:3: note: EXEC 01;41: FreeBSD's ls draws bold with no colour in front plain; the pair is "
     "Xb\n" + all_own_note,
     0, true},
    {"what macOS's ls cannot draw, with the letters it draws instead",
     "LINK 01\nDIR 04;34\nEXEC 01;41\nFIFO 38;5;33\n",
     {"--bsd=macos"},
     "@:1: note: LINK 01: macOS's ls draws no underline, nor bold with no colour; the pair is "
     "xx\n"
     "@:2: note: DIR 04;34: macOS's ls draws no underline, nor bold with no colour; the pair "
     "is ex\n"
     "@:4: note: FIFO 38;5;33: LSCOLORS has no letter for 38;5;33; the pair is xx, or Ex with "
     "-n\n" + all_own_note,
     0, true},
    {"no entries", "# nothing\n", {},
     "@: warning: no colour entries: colorenv would set nothing\n", 1, true},
    {"a length that only the permission kinds written out pass",
     "*" + std::string(131017 - 4, 'n') + " 1\n",
     {},
     case_note(1, "*" + std::string(47, 'n') + "...") +
     "@:1: note: *" + std::string(47, 'n') + "...: " + lf_whole_names + all_own_note +
     "@: warning: LS_COLORS would be 131062 bytes long with GNU ls's own colours for the "
     "permission kinds it leaves unset: Linux refuses to start programs with it in the "
     "environment (at most 131061), and colorenv sets nothing\n",
     1, true},
    {"a length past what Linux takes",
     "LINK 1\n*" + std::string(131058, 'n') + " 1\n",
     {},
     "@:1: note: LINK 1: " + plain_bold + case_note(2, "*" + std::string(47, 'n') + "...") +
     "@:2: note: *" + std::string(47, 'n') + "...: " + lf_whole_names +
     "@:2: warning: LS_COLORS passes 131061 bytes here: Linux refuses to start programs with "
     "it in the environment\n" + all_own_note,
     1, true},
  };
}

std::string named(std::string text, const std::string &name) {
  for (std::size_t at = 0; (at = text.find('@', at)) != std::string::npos; at += name.size())
    text.replace(at, 1, name);
  return text;
}

// --check lists what a user may not mean, in the form editors jump to, and
// prints no commands; warnings make the status 1, notes alone do not.
TEST(Check, ListsWhatADatabaseMayNotMean) {
  scratch_dir dir;
  for (const check_case &c : check_cases()) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--check"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const std::string name = c.from_stdin ? "standard input" : dir.write("db", c.db);
    args.push_back(c.from_stdin ? "-" : name);
    const outcome got = colorenv(args, c.from_stdin ? c.db : "");
    EXPECT_EQ(got.out, named(c.out, name));
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, c.status);
  }
}

// A file that is mostly no colour database: twenty lines of the list, how
// many more, and that it may not be one; the status still tells. A
// database with more findings than that lists every one.
TEST(Check, ShowsTwentyLinesOfAFloodAndEveryFindingOfADatabase) {
  std::string flood;
  for (int i = 0; i < 30; ++i)
    flood += "bogus" + std::to_string(i) + " 1\n";
  const outcome capped = colorenv({"--check", "-"}, flood + "DIR 1\n");
  EXPECT_EQ(std::count(capped.out.begin(), capped.out.end(), '\n'), 22);
  EXPECT_EQ(capped.out.substr(capped.out.find("standard input: ")),
            "standard input: 12 more warnings and notes not shown\n"
            "standard input: warning: 30 of its 31 lines are no colour entries: it may not be a "
            "colour database\n");
  EXPECT_EQ(capped.err, "");
  EXPECT_EQ(capped.status, 1);
  std::string typos = "SETUID 37;41\nSETGID 37;41\nSTICKY 37;41\nOTHER_WRITABLE 37;41\n"
                      "STICKY_OTHER_WRITABLE 37;41\n";
  for (int i = 0; i < 30; ++i)
    typos += "LNIK" + std::to_string(i) + " 1\nLINK 01;36\n";
  const outcome all = colorenv({"--check", "-"}, typos);
  // With the note on the permission kinds, which exa and tcsh draw otherwise.
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 1 + 30 + 29) << all.out;
  EXPECT_EQ(all.out.find("not shown"), std::string::npos);
  EXPECT_EQ(all.out.substr(all.out.rfind("standard input:")),
            "standard input:65: note: LINK repeats line 63 with the same value\n");
  EXPECT_EQ(all.status, 1);
}

// Each line of a key set again reads the earlier line's words, which must
// stay where they are while the table that holds them grows.
TEST(Check, KeysSetAgainAsTheTableOfTheirWordsGrows) {
  std::string again;
  for (int i = 0; i < 3000; ++i)
    again += ".e" + std::to_string(i) + " 31\n.e" + std::to_string(i) + " 01;" +
             std::string(static_cast<std::size_t>(i % 13), '3') + "2\n";
  const outcome overridden = colorenv({"--check", "-"}, again);
  EXPECT_EQ(std::count(overridden.out.begin(), overridden.out.end(), '\n'), 1 + 3000 + 1);
  EXPECT_NE(overridden.out.find("standard input:6000: warning: .e2999 overrides line 5999 with "
                                "another value: this line wins\n"),
            std::string::npos);
  EXPECT_EQ(overridden.err, "");
  EXPECT_EQ(overridden.status, 1);
}

TEST(Check, TheSamplesCheckCleanAndAMissingFileIsTold) {
  for (const char *sample : {"/examples/colors.db", "/examples/theme256.db"}) {
    const outcome checked = colorenv({"--check", std::string(COLORS_SOURCE_DIR) + sample});
    EXPECT_EQ(checked.out.find("warning"), std::string::npos) << checked.out;
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.status, 0);
  }
  scratch_dir dir;
  const outcome missing = colorenv({"--check", dir.path() + "/nofile"});
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "colorenv: " + dir.path() + "/nofile: " +
                             testing_support::error_text(ENOENT) + "\n");
  EXPECT_EQ(missing.status, ENOENT);
}

}  // namespace
