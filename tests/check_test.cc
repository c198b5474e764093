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

// Where DIR is set and STICKY is not, once, at the last DIR line.
std::string sticky_note(const std::string &file, int line) {
  return file + ":" + std::to_string(line) + ": note: DIR is set and STICKY is not: GNU ls draws "
         "sticky directories white on blue (37;44), BSD ls as directories; STICKY with DIR's "
         "colours draws them alike\n";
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
            db + ":5: warning: DIR overrides line 1 with another value: this line wins\n" +
            db + ":6: note: EXEC 01;38;5;208: LSCOLORS has no letter for 38;5;208; the pair is "
                 "Xx, or Bx with -n\n" +
            db + ":7: warning: *.tar overrides line 4 (.tar) with another value: this line "
                 "wins\n" +
            db + ":8: note: SETUID 05;37;41: LSCOLORS has no letter for 05; the pair is hb\n" +
            db + ":9: warning: left out: '01;3x' is not an attribute list: 'x' is not a digit "
                 "or ';'\n" +
            db + ":10: warning: LNK overrides line 3 (LINK) with another value: this line "
                 "wins\n" +
            db + ":11: note: *README: GNU ls, lsd, fd and bfs match it in any case; tree, zsh, "
                 "bash, tcsh and exa in this case only; lf never matches it\n" +
            sticky_note(db, 5) +
            db + ":8: note: SETUID: exa and tcsh draw setuid, setgid, sticky and other-writable "
                 "files as executables and directories\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 1);

  // What a user may not mean, told once each: a line with no value, a NUL
  // that cuts a line, an LS_COLORS key or a bare extension for a word, a key
  // repeated with the same value (a note), colours with no letter named
  // each, one colour in front and behind, an extended colour past its range.
  const std::string more = dir.write(
      "more", "MISSING\n.png\nDIR 01;3\0" "4\nfi 00\ntar 01;31\n.log 02;37\n.log 02;37\n"
              "LINK 48;5;230;38;5;136;01;05\n.v 33;43\nEXEC 38;5;300\n"s);
  const outcome told = colorenv({"--check", more});
  EXPECT_EQ(told.out,
            more + ":1: warning: MISSING has no value, so ls draws such names uncoloured: write "
                   "00 if that is meant\n" +
            more + ":2: warning: .png has no value, so ls draws such names uncoloured: write 00 "
                   "if that is meant\n" +
            more + ":3: warning: a NUL byte at byte 9 ends the line there: what follows it is "
                   "left out\n" +
            more + ":3: note: DIR 01;3: LSCOLORS has no letter for 3; the pair is Xx\n" +
            more + ":4: warning: 'fi' is not a keyword: line ignored; did you mean FILE?\n" +
            more + ":5: warning: 'tar' is not a keyword: line ignored; did you mean .tar?\n" +
            more + ":7: note: .log repeats line 6 with the same value\n" +
            more + ":8: note: LINK 48;5;230;38;5;136;01;05: LSCOLORS has no letter for 38;5;136, "
                   "48;5;230 or 05; the pair is Xx, or Bd with -n\n" +
            more + ":9: note: .v 33;43: the front and back are the same colour, so names drawn "
                   "in it cannot be read\n" +
            more + ":10: warning: '38;5;300' is no colour: 38;5 and 48;5 take one number, 38;2 "
                   "and 48;2 three, each from 0 to 255\n" + sticky_note(more, 3));
  EXPECT_EQ(told.err, "");
  EXPECT_EQ(told.status, 1);

  const std::string clrtoeol = dir.write("cl", "DIR 01;34\nCLRTOEOL \x1b[K\n");
  const outcome cl = colorenv({"--check", clrtoeol});
  EXPECT_EQ(cl.out, clrtoeol + ":2: warning: CLRTOEOL sets cl, which tcsh does not know: it "
                               "refuses such an LS_COLORS, even from a parent shell, and stops a "
                               "start-up file that sets it (colorenv -c leaves it out)\n" +
                        sticky_note(clrtoeol, 1));
  EXPECT_EQ(cl.status, 1);

  // A shared theme that only repeats lines checks clean.
  const std::string repeats =
      dir.write("repeats", ".log 02;37\nDIR 01;34\n.log 02;37\nSTICKY 01;34\n");
  const outcome clean = colorenv({"--check", repeats});
  EXPECT_EQ(clean.out, repeats + ":3: note: .log repeats line 1 with the same value\n");
  EXPECT_EQ(clean.status, 0);

  // Twenty lines of the list, then how many more; the status still tells.
  std::string flood;
  for (int i = 0; i < 30; ++i)
    flood += "bogus" + std::to_string(i) + " 1\n";
  const outcome capped = colorenv({"--check", "-"}, flood + "DIR 1\n");
  EXPECT_EQ(std::count(capped.out.begin(), capped.out.end(), '\n'), 21);
  EXPECT_EQ(capped.out.substr(capped.out.rfind("standard input")),
            "standard input: 11 more warnings and notes not shown\n");
  EXPECT_EQ(capped.status, 1);

  const std::string notes_only = dir.write("notes", "DIR 38;5;33\nSTICKY 38;5;33\n");
  const outcome notes = colorenv({"--check", "-c", notes_only});
  EXPECT_EQ(notes.out, notes_only + ":1: note: DIR 38;5;33: LSCOLORS has no letter for 38;5;33; "
                                    "the pair is xx, or Ex with -n\n");
  EXPECT_EQ(notes.status, 0);

  // A pattern that a later, shorter one ends is never drawn by GNU ls; one
  // that comes after the shorter is.
  const outcome shadowed = colorenv(
      {"--check", "-"}, "LINK 1\n*readme.md 01;33\n.md 33\n*.tar.gz 31\n.gz 32\n.tar.gz 35\n");
  EXPECT_EQ(shadowed.out,
            "standard input:6: warning: .tar.gz overrides line 4 (*.tar.gz) with another value: "
            "this line wins\n"
            "standard input:2: note: *readme.md is never drawn by GNU ls: *.md on line 3 matches "
            "every name it does, and the last match wins; zsh, tcsh and lf take the first\n");
  EXPECT_EQ(shadowed.status, 1);

  // What other readers draw otherwise: a note for each kind, once, naming
  // them; notes alone leave the status 0.
  const outcome readers = colorenv(
      {"--check", "-"},
      "NORMAL 32\nORPHAN 00\n.TXT 01\n.txt 32\nMULTIHARDLINK 33\nRESET 1\nLEFT \\e[\n"
      "CAPABILITY 30;41\n*.bak 00;90\n*.old 91\nDIR 38;5;91\nSTICKY 38;5;91\nEXEC 32\n"
      "SETUID 32\nSETGID 30;43\n*.TXT 01\n");
  const std::string in = "standard input:";
  EXPECT_EQ(readers.out,
            in + "2: note: ORPHAN 00: GNU ls draws links to nothing in LINK's colours; zsh, "
                 "bash, tree and lf draw them plain\n" +
            in + "3: note: .TXT: GNU ls, lsd, fd and bfs match it in any case; tree, zsh, bash, "
                 "tcsh and exa in this case only; lf never matches it\n" +
            in + "5: note: MULTIHARDLINK: exa, tcsh, lf, tree and zsh draw files with several "
                 "hard links as any other\n" +
            in + "6: note: RESET: lsd, exa, fd and lf ignore LEFT, RIGHT, END and a RESET other "
                 "than 0, and tree reads no escape in them but ^[\n" +
            in + "8: note: CAPABILITY: exa, tcsh and lf draw files with capabilities as any "
                 "other\n" +
            in + "9: note: *.bak 00;90: exa drops the bright colours 90-97 and 100-107\n" +
            in + "11: note: DIR 38;5;91: LSCOLORS has no letter for 38;5;91; the pair is xx, or "
                 "fx with -n\n" +
            in + "16: note: *.TXT repeats line 3 (.TXT) with the same value\n" +
            in + "1: note: NORMAL is set and FILE is not set: tree, zsh, tcsh, exa and lf draw "
                 "ordinary files plain, GNU ls in NORMAL's colours\n" +
            in + "15: note: SETGID: exa and tcsh draw setuid, setgid, sticky and other-writable "
                 "files as executables and directories\n" +
            in + "16: note: *.TXT differs from .txt on line 4 only by case: GNU ls draws names "
                 "in either case in this line's colours, tree, zsh, bash, tcsh and exa each in "
                 "its own\n");
  EXPECT_EQ(readers.status, 0);
  const outcome target = colorenv({"--check", "-"}, "LINK target\n");
  EXPECT_EQ(target.out,
            in + "1: note: LINK target: lsd, fd, exa and lf draw links uncoloured, not in their "
                 "targets' colours\n" +
            in + "1: warning: LINK target: tcsh's ls-F writes it to the terminal as an escape "
                 "sequence, even from a parent shell's LS_COLORS (colorenv -c leaves it out)\n");
  EXPECT_EQ(target.status, 1);

  // What macOS's ls cannot draw, with the letters it draws instead.
  const outcome macos =
      colorenv({"--check", "--bsd=macos", "-"}, "LINK 01\nDIR 04;34\nEXEC 01;41\nFIFO 38;5;33\n");
  EXPECT_EQ(macos.out,
            "standard input:1: note: LINK 01: macOS's ls draws no underline, nor bold with no "
            "colour; the pair is xx\n"
            "standard input:2: note: DIR 04;34: macOS's ls draws no underline, nor bold with no "
            "colour; the pair is ex\n"
            "standard input:4: note: FIFO 38;5;33: LSCOLORS has no letter for 38;5;33; the pair "
            "is xx, or Ex with -n\n" + sticky_note("standard input", 2));
  EXPECT_EQ(macos.status, 0);

  const outcome empty = colorenv({"--check", "-"}, "# nothing\n");
  EXPECT_EQ(empty.out, "standard input: warning: no colour entries: colorenv would set nothing\n");
  EXPECT_EQ(empty.status, 1);

  const std::string pattern = "*" + std::string(131058, 'n');
  const outcome longest = colorenv({"--check", "-"}, "LINK 1\n" + pattern + " 1\n");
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
