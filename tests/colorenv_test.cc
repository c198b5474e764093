// colorenv as a user runs it: standard output, standard error and the exit
// status together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>

#include "colors_version.h"
#include "tests/run.h"

namespace {

using testing_support::outcome;
using testing_support::run;
using testing_support::run_options;
using testing_support::scratch_dir;

// expect_usage() compares the whole of standard error with this, so a new short option must be
// added to the brackets here. LscolorsForMacos and NamesItselfAsInvoked spell out copies of their
// own.
const std::string usage = "usage: colorenv [-bcfhjns] FILE | -p\n";
const std::string x20(20, 'x');
const std::string x22(22, 'x');
// GNU ls's own colours for the permission kinds, which colorenv writes
// where a database leaves them unset, and LSCOLORS's last twenty letters
// where a database sets only what goes before them.
const std::string own = "su=37;41:sg=30;43:tw=30;42:ow=34;42:st=37;44:";
// A colour from 0 to 7 becomes a letter from a to h, front before background: su=37;41 gives hb,
// sg=30;43 ad, tw=30;42 ac and ow=34;42 ec. st has no pair in LSCOLORS. The twelve x are the six
// unset pairs between the second and those four, so a test puts just one pair before this to get
// 22 letters.
const std::string rest = std::string(12, 'x') + "hbadacec";

// Values go between the quotes as they are. A test whose text holds a quote must pass it already
// escaped for the shell in question, and the same goes for c_shell() and fish_shell().
std::string bourne(const std::string &ls_colors, const std::string &lscolors) {
  return "LS_COLORS='" + ls_colors + "';\nexport LS_COLORS;\nLSCOLORS='" +
         lscolors + "';\nexport LSCOLORS;\n";
}

// tcsh draws with the variable set last: LS_COLORS, which holds more.
std::string c_shell(const std::string &ls_colors, const std::string &lscolors) {
  return "setenv LSCOLORS '" + lscolors + "';\nsetenv LS_COLORS '" + ls_colors + "';\n";
}

// In fish, set -gx both assigns and exports, so there are no export lines as in bourne().
std::string fish_shell(const std::string &ls_colors, const std::string &lscolors) {
  return "set -gx LS_COLORS '" + ls_colors + "';\nset -gx LSCOLORS '" + lscolors + "';\n";
}

// The input is empty unless given, so a test that reads "-" must pass its database here. Tests
// that need another argv[0], late input or another program call run() themselves.
outcome colorenv(const std::vector<std::string> &args,
                 const std::string &input = "") {
  run_options options;
  options.input = input;
  return run(testing_support::colorenv_path(), args, options);
}

// Success includes silence: a single warning on standard error fails this check. Tests that expect
// warnings along with output compare the three fields one by one instead.
void expect_output(const outcome &got, const std::string &out) {
  EXPECT_EQ(got.out, out);
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

// The message comes before the usage line and carries its own newline. Status 64 is EX_USAGE of
// sysexits.h; a database that is refused for what it holds gives 65, EX_DATAERR, instead.
void expect_usage(const outcome &got, const std::string &message = "") {
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.err, message + usage);
  EXPECT_EQ(got.status, 64);
}

TEST(Colorenv, PrintsBothCommandsForADatabase) {
  scratch_dir dir;
  const std::string db = dir.write(
      "db",
      "# comment\nNORMAL 00\nDIR 01;34\nLINK 01;36 # trailing\n.tar 01;31\n"
      "*.gz 01;31\nWRITABLE 01;32\nOTHER_WRITABLE 34;42\nSETUID 37;41\n"
      "dir 01;35\n");
  // The entries keep the order of the database, and the built-in colours follow for the permission
  // kinds it leaves unset. It sets ow and su, so only sg, tw and st are added.
  const std::string ls_colors =
      "no=00:di=01;34:ln=01;36:*.tar=01;31:*.gz=01;31:ow=34;42:su=37;41:sg=30;43:tw=30;42:"
      "st=37;44:";
  const std::string warnings =
      "colorenv: " + db + ":7: 'WRITABLE' is not a keyword, a .extension or a *pattern: line "
      "ignored\ncolorenv: " + db + ":10: 'dir' is not a keyword: line ignored; did you mean DIR?\n";
  // The warnings are the same in both syntaxes. The letters come from di=01;34 as Ex and ln=01;36
  // as Gx, where the capital stands for bold; the *.tar and *.gz patterns have no place in
  // LSCOLORS.
  for (const auto &[args, out] :
       {std::pair{std::vector<std::string>{db}, bourne(ls_colors, "ExGxxxxxxxxxxxhbadacec")},
        std::pair{std::vector<std::string>{"-c", db}, c_shell(ls_colors, "ExGxxxxxxxxxxxhbadacec")}}) {
    const outcome got = colorenv(args);
    EXPECT_EQ(got.out, out);
    EXPECT_EQ(got.err, warnings);
    EXPECT_EQ(got.status, 0);
  }
}

TEST(Colorenv, ReadsStandardInputForAHyphen) {
  expect_output(colorenv({"-"}, "DIR 01;34\n"), bourne("di=01;34:" + own, "Ex" + rest));
  expect_output(colorenv({"-c", "-"}, "DIR 01;34\n"), c_shell("di=01;34:" + own, "Ex" + rest));
}

TEST(Colorenv, QuotesWhatTheDatabaseHolds) {
  const outcome got = colorenv({"-"}, "*it's 01;31\n.a!b 1\n");
  // Nothing can be escaped inside Bourne single quotes, so a quote is written as four characters:
  // close, backslash, quote, reopen. The '!' needs nothing in this syntax.
  expect_output(got, bourne("*it'\\''s=01;31:*.a!b=1:" + own, "xx" + rest));
  const outcome csh = colorenv({"-c", "-"}, "*it's 01;31\n.a!b 1\n");
  // The C shell expands history at a '!' even inside single quotes, so it too is moved outside
  // them, behind a backslash.
  expect_output(csh, c_shell("*it'\\''s=01;31:*.a'\\!'b=1:" + own, "xx" + rest));
  const outcome fish = colorenv({"-f", "-"}, "*it's 01;31\n.a!\\b 1\n");
  expect_output(fish, fish_shell("*it\\'s=01;31:*.a!\\\\b=1:" + own, "xx" + rest));
}

TEST(Colorenv, ChoosesTheShellByTheLastOption) {
  const std::string db = "DIR 01;34\n";
  const std::string sh = bourne("di=01;34:" + own, "Ex" + rest);
  const std::string csh = c_shell("di=01;34:" + own, "Ex" + rest);
  const std::string fish = fish_shell("di=01;34:" + own, "Ex" + rest);
  const struct {
    std::vector<std::string> args;
    // Refers to one of the three strings above, which outlive the table. The cases cover bundled
    // letters, where the last one counts, options after the operand, and long names cut short as
    // far as they stay unambiguous.
    const std::string &out;
  } cases[] = {
      {{"-"}, sh},
      {{"-c", "-"}, csh},
      {{"-c", "-b", "-"}, sh},
      {{"-b", "-c", "-"}, csh},
      {{"-bc", "-"}, csh},
      {{"-cb", "-"}, sh},
      {{"-ccb", "-"}, sh},
      {{"-", "-c"}, csh},
      {{"-c", "-", "-b"}, sh},
      {{"--csh", "-"}, csh},
      {{"--c-shell", "-"}, csh},
      {{"--cs", "-"}, csh},
      {{"--c-", "-"}, csh},
      {{"-c", "--sh", "-"}, sh},
      {{"-c", "--bo", "-"}, sh},
      {{"-c", "--bourne-shell", "-"}, sh},
      {{"-c", "--", "-"}, csh},
      {{"-f", "-"}, fish},
      {{"--fish", "-"}, fish},
      {{"--f", "-"}, fish},
      {{"-cf", "-"}, fish},
      {{"-fc", "-"}, csh},
      {{"-f", "-b", "-"}, sh},
      {{"-b", "-", "--fish"}, fish},
  };
  for (const auto &c : cases) {
    // The comparisons are made inside expect_output(), where a failure would not show which case
    // it came from; the trace adds the arguments.
    SCOPED_TRACE(testing::PrintToString(c.args));
    expect_output(colorenv(c.args, db), c.out);
  }
}

TEST(Colorenv, NearestColoursWithN) {
  // One line for each kind of colour: palette, direct with bold, bright, and a palette number out
  // of range. DIR, LINK, FIFO and EXEC hold the first, second, fourth and fifth pairs of LSCOLORS.
  const std::string db = "DIR 38;5;30\nLINK 01;38;2;129;161;193\nEXEC 92\nFIFO 38;5;300\n";
  const std::string ls_colors = "di=38;5;30:ln=01;38;2;129;161;193:ex=92:pi=38;5;300:" + own;
  // With -n, 38;5;30 becomes cyan, g, the bold 129;161;193 becomes bold blue, E, and 92 becomes C,
  // bright green being written as bold green. The FIFO pair stays xx, as 300 names no colour to be
  // near to.
  const std::string nearest = bourne(ls_colors, "gxExxxxxCx" + std::string(4, 'x') + "hbadacec");
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-"}, bourne(ls_colors, "xxXx" + std::string(10, 'x') + "hbadacec")},
      {{"-n", "-"}, nearest},
      {{"-", "--nearest"}, nearest},
      {{"--ne", "-"}, nearest},
      {{"-nc", "-"}, c_shell(ls_colors, "gxExxxxxCx" + std::string(4, 'x') + "hbadacec")},
  };
  // The line is kept, as GNU ls sends it on, but a terminal cannot read it.
  const std::string bad_color =
      "colorenv: standard input:4: '38;5;300' is no colour: 38;5 and 48;5 take one number, "
      "38;2 and 48;2 three, each from 0 to 255\n";
  // Without -n none of these colours has a letter, so DIR, EXEC and FIFO give xx; the 01 of LINK
  // is still kept, as the X of its Xx. The warning about 300 does not depend on the options.
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const outcome got = colorenv(c.args, db);
    EXPECT_EQ(got.out, c.out);
    EXPECT_EQ(got.err, bad_color);
    EXPECT_EQ(got.status, 0);
  }
}

// Only the last entry of a key set again is written: GNU ls draws with it,
// and so, with no other to take, do the readers that take the first match.
TEST(Colorenv, WritesOnlyTheLastOfAKeySetAgain) {
  const std::string db = "DIR 01;34\n.v 32\n*.v 01;33\nDIR 01;35\nLINK 36\n*.md 33\n";
  expect_output(colorenv({"-"}, db),
                bourne("*.v=01;33:di=01;35:ln=36:*.md=33:" + own, "Fxgx" + std::string(10, 'x') + "hbadacec"));
  // The JSON string must hold the same entries in the same order, so the dropping of earlier ones
  // cannot be left to the code that writes shell commands.
  const outcome json = colorenv({"-j", "-"}, db);
  EXPECT_NE(json.out.find("\"LS_COLORS\":\"*.v=01;33:di=01;35:ln=36:*.md=33:" + own + "\""),
            std::string::npos)
      << json.out;
  // More entries than most databases hold, and a key set three times: twice
  // before them, once after.
  std::string many = ".e0 30\n.e0 34\n", kept;
  // Starts at 1 because .e0 is set apart, twice before the loop and once after it. That leaves
  // 1499 keys between its first and its last setting.
  for (int i = 1; i < 1500; ++i) {
    many += ".e" + std::to_string(i) + " 31\n";
    kept += "*.e" + std::to_string(i) + "=31:";
  }
  // This setting wins with 33, and the entry comes last in the expected text, with nothing left
  // where .e0 first stood.
  many += ".e0 33\n";
  kept += "*.e0=33:";
  expect_output(colorenv({"-"}, many), bourne(kept + own, "xx" + rest));
}

// LSCOLORS as macOS's ls draws it: bold on the side that has a colour, and
// no underline; LS_COLORS is the same.
TEST(Colorenv, LscolorsForMacos) {
  // DIR has bold and only a background, so FreeBSD's form puts the capital on the front side, Xb,
  // and the macOS form on the background, xB. LINK has underline, a capital on the background side
  // in gX, which macOS's gx lacks. EXEC is Cx in both.
  const std::string db = "DIR 01;41\nLINK 04;36\nEXEC 01;32\n";
  const std::string ls_colors = "di=01;41:ln=04;36:ex=01;32:" + own;
  expect_output(colorenv({"--bsd=macos", "-"}, db),
                bourne(ls_colors, "xBgxxxxxCx" + std::string(4, 'x') + "hbadacec"));
  expect_output(colorenv({"--bsd=freebsd", "-"}, db),
                bourne(ls_colors, "XbgXxxxxCx" + std::string(4, 'x') + "hbadacec"));
  const outcome bad = colorenv({"--bsd=openbsd", "-"}, db);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "colorenv: --bsd takes freebsd or macos, not 'openbsd'\n"
                     "usage: colorenv [-bcfhjns] FILE | -p\n");
  EXPECT_EQ(bad.status, 64);
}

// What tcsh cannot read: the key cl, which it refuses, and LINK target,
// which its ls-F writes to the terminal as an escape sequence.
TEST(Colorenv, CShellCommandsLeaveOutWhatTcshCannotRead) {
  // The hex escape ends at the '[', which is no hex digit, so the value is the ESC byte followed
  // by [K.
  const std::string db = "DIR 01;34\nCLRTOEOL \x1b[K\nLINK target\n";
  // Leaving out two of the three entries is no failure: di remains, so the commands are printed
  // with status 0 and each line left out is named on standard error.
  const outcome got = colorenv({"-c", "-"}, db);
  EXPECT_EQ(got.out, c_shell("di=01;34:" + own, "Ex" + rest));
  EXPECT_EQ(got.err, "colorenv: standard input:2: CLRTOEOL is left out of the C-shell commands: "
                     "tcsh stops at its key cl, which it does not know; GNU ls then uses its "
                     "own\n"
                     "colorenv: standard input:3: LINK target is left out of the C-shell "
                     "commands: tcsh's ls-F writes it to the terminal as an escape sequence; GNU "
                     "ls then uses its own colour for links\n");
  EXPECT_EQ(got.status, 0);
  // In Bourne syntax the same database is written whole and without a word, so the filter must
  // depend on the chosen syntax and not sit in the reader.
  expect_output(colorenv({"-"}, db), bourne("di=01;34:cl=\x1b[K:ln=target:" + own, "Ex" + rest));
  // Told of once, at the line left out: a later LINK is written, and of two
  // CLRTOEOL lines the last is the one written for other shells.
  const outcome overridden =
      colorenv({"-c", "-"}, "LINK target\nCLRTOEOL \x1b[K\nLINK 01;36\nCLRTOEOL \x1b[0K\n");
  EXPECT_EQ(overridden.out, c_shell("ln=01;36:" + own, "xxGx" + std::string(10, 'x') + "hbadacec"));
  EXPECT_EQ(overridden.err,
            "colorenv: standard input:4: CLRTOEOL is left out of the C-shell commands: "
            "tcsh stops at its key cl, which it does not know; GNU ls then uses its own\n");
  // Nothing else: nothing set.
  const outcome only = colorenv({"-c", "-"}, "CLRTOEOL \x1b[K\n");
  // With its one entry left out the database counts as empty. The permission colours are not added
  // to nothing, so no command is printed.
  EXPECT_EQ(only.out, "");
  EXPECT_EQ(only.status, 65);
}

// --depth maps each entry's colours down to what a terminal of the depth
// shows; at 16 and 8 LSCOLORS follows, with the letters of the colours
// mapped to.
TEST(Colorenv, DepthMapsTheColoursDown) {
  // DIR is mapped from 01;38;5;68 to 01;94 at 16 colours and 01;34 at 8; LINK from 38;2;1;2;3 to
  // 38;5;16 at 256 and 30 below that. EXEC 92 becomes 01;32 at 8, where bold stands in for bright.
  // The escape text of LEFTCODE is no colour and passes unchanged.
  const std::string db = "DIR 01;38;5;68\nLINK 38;2;1;2;3\nEXEC 92\n.tar 01;31\nLEFTCODE \x1b[\n";
  // At 24bit and 256 the letters are those of the database as given: the palette colour of DIR has
  // none, so only its bold is left, as X.
  const std::string as_given = "Xx" + rest;
  // At 16 and 8 the mapped colours all have letters: di is Ex, ln is ax from 30, and ex is Cx from
  // either 92 or 01;32, so both depths share one text.
  const std::string as_mapped = "Exaxxxxx" "Cx" + std::string(4, 'x') + "hbadacec";
  const struct {
    std::string depth, ls_colors, lscolors;
  } cases[] = {
      {"24bit", "di=01;38;5;68:ln=38;2;1;2;3:ex=92:*.tar=01;31:lc=\x1b[:" + own, as_given},
      {"256", "di=01;38;5;68:ln=38;5;16:ex=92:*.tar=01;31:lc=\x1b[:" + own, as_given},
      {"16", "di=01;94:ln=30:ex=92:*.tar=01;31:lc=\x1b[:" + own, as_mapped},
      {"8", "di=01;34:ln=30:ex=01;32:*.tar=01;31:lc=\x1b[:" + own, as_mapped},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.depth);
    // The depth is given once after '=' and once as an argument of its own, so that both ways of
    // passing a value are run at each depth.
    expect_output(colorenv({"--depth=" + c.depth, "-"}, db), bourne(c.ls_colors, c.lscolors));
    expect_output(colorenv({"--depth", c.depth, "-c", "-"}, db), c_shell(c.ls_colors, c.lscolors));
  }
  // A database whose colours every depth shows prints what it prints
  // without --depth, for the shell to pick nothing.
  expect_output(colorenv({"--depth=auto", "-"}, "DIR 01;34\n.tar 01;31\n"),
                bourne("di=01;34:*.tar=01;31:" + own, "Ex" + rest));
  // Otherwise the shell picks, with each text once.
  const outcome picked = colorenv({"--depth=auto", "-"}, "DIR 38;5;68\n");
  // Depths with equal text share a branch, here 24bit and 256, and 8 takes the default branch. At
  // 16 and 8 the letters agree, as 94 and 01;34 are both written E. Only this part is looked for,
  // because the commands that set colors_depth come before it.
  EXPECT_NE(picked.out.find("case $colors_depth in 24bit|256) LS_COLORS='di=38;5;68:" + own +
                            "'; LSCOLORS='xx" + rest + "';; 16) LS_COLORS='di=94:" + own +
                            "'; LSCOLORS='Ex" + rest + "';; *) LS_COLORS='di=01;34:" + own +
                            "'; LSCOLORS='Ex" + rest +
                            "';; esac;\nexport LS_COLORS;\nexport LSCOLORS;\n"),
            std::string::npos)
      << picked.out;
  EXPECT_EQ(picked.err, "");

  // A refusal for length counts the longest text, whichever depth it is.
  std::string near_the_limit;
  // Taking substr(1) of 100000 + i pads the number to five digits, so every entry is 12 bytes
  // long, as in *.a00000=91:. 10917 of them and the 45 bytes of permission colours make 131049,
  // within 131061. At 8 colours 91 becomes 01;31, three bytes more each: 10917 * 15 + 45 = 163800.
  for (int i = 0; i < 10917; ++i)
    near_the_limit += ".a" + std::to_string(100000 + i).substr(1) + " 91\n";
  EXPECT_EQ(colorenv({"-"}, near_the_limit).status, 0);
  EXPECT_EQ(colorenv({"--depth=16", "-"}, near_the_limit).status, 0);
  for (const char *depth : {"--depth=8", "--depth=auto"}) {
    const outcome refused = colorenv({depth, "-"}, near_the_limit);
    EXPECT_EQ(refused.out, "") << depth;
    EXPECT_EQ(refused.err, "colorenv: standard input: LS_COLORS would be 163800 bytes long: Linux "
                           "refuses to start programs with it in the environment (at most "
                           "131061): nothing set\n")
        << depth;
    EXPECT_EQ(refused.status, 65) << depth;
  }

  // What --depth cannot do is a usage error that says why.
  for (const auto &[args, reason] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--depth=32", "-"}, "--depth takes 24bit, 256, 16, 8 or auto, not '32'"},
           {{"--depth"}, "option '--depth' requires an argument"},
           {{"-j", "--depth=auto", "-"},
            "--depth=auto has the shell pick the depth as it starts, which JSON cannot: give "
            "24bit, 256, 16 or 8"},
           {{"-s", "--depth=auto", "-"},
            "--show draws one depth: --depth takes 24bit, 256, 16 or 8 there"},
           {{"--check", "--depth=auto", "-"},
            "--check reads one depth: --depth takes 24bit, 256, 16 or 8 there"},
           {{"-p", "--depth=16"}, "--depth changes nothing that --print-database prints"},
           // Given no value, --depth takes the file: the value is named.
           {{"--depth", "/home/u/.colors"},
            "--depth takes 24bit, 256, 16, 8 or auto, not '/home/u/.colors'"},
           {{"--bsd", "/home/u/.colors"}, "--bsd takes freebsd or macos, not '/home/u/.colors'"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    expect_usage(colorenv(args, db), "colorenv: " + reason + "\n");
  }
}

// --background moves each front colour without a background of its own
// that would not read on the terminal's background; 0-15 and pairs stay,
// and every depth and syntax takes it.
TEST(Colorenv, BackgroundMovesWhatWouldNotRead) {
  // Palette colour 226 is the same yellow as 255;255;0, so EXEC and .png must come out alike.
  // OTHER_WRITABLE has a background of its own and stays at every setting, while the dark grey of
  // .c is moved on a dark background only.
  const std::string db = "DIR 01;34\nEXEC 38;5;226\n.png 38;2;255;255;0\n"
                         "OTHER_WRITABLE 38;5;226;48;5;16\n.c 38;2;40;40;40\n";
  // A colour is moved before it is mapped to a depth: 226 becomes 153;153;0, whose nearest palette
  // entry is 100. The last pair of LSCOLORS is xx while OTHER_WRITABLE holds palette colours, and
  // Da once --depth=16 has made them 93;40. The two options are given in both orders.
  const struct {
    std::vector<std::string> args;
    std::string ls_colors, lscolors;
  } cases[] = {
      {{"--background=light"},
       "di=01;34:ex=38;2;153;153;0:*.png=38;2;153;153;0:ow=38;5;226;48;5;16:*.c=38;2;40;40;40:",
       "Ex" + std::string(12, 'x') + "hbadacxx"},
      {{"--background=dark"},
       "di=01;34:ex=38;5;226:*.png=38;2;255;255;0:ow=38;5;226;48;5;16:*.c=38;2;90;90;90:",
       "Ex" + std::string(12, 'x') + "hbadacxx"},
      {{"--background=light", "--depth=256"},
       "di=01;34:ex=38;5;100:*.png=38;5;100:ow=38;5;226;48;5;16:*.c=38;5;235:",
       "Ex" + std::string(12, 'x') + "hbadacxx"},
      {{"--depth=16", "--background=light"}, "di=01;34:ex=90:*.png=90:ow=93;40:*.c=30:",
       "ExxxxxxxAxxxxxhbadacDa"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // The table is const and its arguments lack the operand, so "-" is added to a copy.
    std::vector<std::string> args = c.args;
    args.push_back("-");
    // The database sets OTHER_WRITABLE, and no other permission kind.
    expect_output(colorenv(args, db),
                  bourne(c.ls_colors + "su=37;41:sg=30;43:tw=30;42:st=37;44:", c.lscolors));
  }
  // The JSON output takes the same move as the shell commands. The moved colour is a direct one,
  // which has no letter, so LSCOLORS shows nothing for EXEC.
  const outcome json = colorenv({"-j", "--background=light", "-"}, "EXEC 38;5;226\n");
  EXPECT_EQ(json.out, "{\"LS_COLORS\":\"ex=38;2;153;153;0:" + own + "\",\"LSCOLORS\":\"xx" + rest +
                          "\"}\n");
  for (const auto &[args, reason] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--background=blue", "-"}, "--background takes dark, light or auto, not 'blue'"},
           {{"--background"}, "option '--background' requires an argument"},
           {{"-p", "--background=dark"},
            "--background changes nothing that --print-database prints"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    expect_usage(colorenv(args, db), "colorenv: " + reason + "\n");
  }
}

// --case-twins writes each pattern with lower-case letters in upper case
// too, after it and with its value, for the readers that match one case:
// not where the database has the twin, nor twice for two that share one.
TEST(Colorenv, CaseTwinsWriteEachPatternInUpperCaseToo) {
  // *.Bak and *.bAK share the twin *.BAK, which is written once, after the first and with its 90.
  // .png gets none because the database sets .PNG itself, *README has no lower-case letter to
  // change, and DIR is a keyword, not a pattern.
  const std::string db = ".jpg 01;35\n*.Bak 90\n*.bAK 91\n.PNG 35\n.png 36\n*README 33\n"
                         "DIR 01;34\n.7z 31\n";
  const std::string ls_colors = "*.jpg=01;35:*.JPG=01;35:*.Bak=90:*.BAK=90:*.bAK=91:*.PNG=35:"
                                "*.png=36:*README=33:di=01;34:*.7z=31:*.7Z=31:" + own;
  expect_output(colorenv({"--case-twins", "-"}, db), bourne(ls_colors, "Ex" + rest));
  expect_output(colorenv({"-c", "--case-twins", "-"}, db), c_shell(ls_colors, "Ex" + rest));
  // Without it, as the database gives them.
  expect_output(colorenv({"-"}, ".jpg 01;35\n"), bourne("*.jpg=01;35:" + own, "xx" + rest));
  // The limit counts the twins.
  std::string near;
  // Each entry takes 12 bytes, so 8000 of them and the 45 bytes of permission colours make 96045,
  // which fits. The twins double the entries alone: 192000 + 45 = 192045.
  for (int i = 0; i < 8000; ++i)
    near += ".a" + std::to_string(100000 + i).substr(1) + " 91\n";
  EXPECT_EQ(colorenv({"-"}, near).status, 0);
  const outcome refused = colorenv({"--case-twins", "-"}, near);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "colorenv: standard input: LS_COLORS would be 192045 bytes long: Linux "
                         "refuses to start programs with it in the environment (at most 131061): "
                         "nothing set\n");
  EXPECT_EQ(refused.status, 65);
  expect_usage(colorenv({"--check", "--case-twins", "-"}, db),
               "colorenv: --check lists what the database holds: --case-twins changes nothing "
               "it reads\n");
  expect_usage(colorenv({"-p", "--case-twins"}),
               "colorenv: --case-twins changes nothing that --print-database prints\n");
}

// Each line that gives no entry is named on standard error, with what is
// wrong with it; the other lines are set as usual.
TEST(Colorenv, SaysWhatIsWrongWithALine) {
  scratch_dir dir;
  const std::string db = dir.write(
      "db", ".tar:x 01;31\nDIR 01;34\n*a=b 01\nLINK 01:36\n.gz 01;31\nDIR 01;3x\n"
            "LINK 01;36#nospace\nDIR \"01;34\"\n*\\ 01;32\nLINK 01;36^\nRIGHTCODE ^\nLNIK 1\n"
            "Exec 1\n  *.gz 1\n.e\x1b[2J 1;\x07\nTERM xterm\n  # comment\nLINK target\n");
  const std::string at = "colorenv: " + db + ":";
  // This and the two texts below begin with the colon that follows the line number, so they join
  // directly onto at and the number.
  const std::string split = ": left out: the ':' in its name would split LS_COLORS\n";
  const std::string equals = ": left out: the '=' in its name would end the name in LS_COLORS\n";
  const std::string value_split = ": left out: the ':' in its value would split LS_COLORS\n";
  const outcome got = colorenv({db});
  EXPECT_EQ(got.out, bourne("di=01;34:*.gz=01;31:ln=target:" + own, "Ex" + rest));
  // Control bytes from the database are shown as visible text: \\x07 here is a backslash and three
  // characters. Printed raw, such a byte would act on the user's terminal.
  EXPECT_EQ(got.err,
            at + "1" + split + at + "3" + equals + at + "4" + value_split +
            at + "6: left out: '01;3x' is not an attribute list: 'x' is not a digit or ';'\n" +
            at + "7: left out: '01;36#nospace' is not an attribute list: '#' is not a digit or "
                 "';' (a link may also take the word target)\n" +
            at + "8: left out: '\"01;34\"' is not an attribute list: '\"' is not a digit or ';'\n" +
            at + "9: left out: '*\\' ends in a '\\', which would take the '=' after it into the "
                 "name\n" +
            at + "10: left out: '01;36^' is not an attribute list: '^' is not a digit or ';' (a "
                 "link may also take the word target)\n" +
            at + "11: left out: a '^' in '^' must be followed by a character from '@' to '~', or "
                 "by '?'\n" +
            at + "12: 'LNIK' is not a keyword: line ignored; did you mean LINK?\n" +
            at + "13: 'Exec' is not a keyword: line ignored; did you mean EXEC?\n" +
            at + "14: '*.gz' is indented: a pattern or extension must begin the line: line "
                 "ignored\n" +
            at + "15: left out: '1;\\x07' is not an attribute list: '\\x07' is not a digit or "
                 "';'\n");
  EXPECT_EQ(got.status, 0);
  const outcome piped = colorenv({"-c", "-"}, "\n.a:b 1\nDIR 1\n");
  EXPECT_EQ(piped.out, c_shell("di=1:" + own, "Xx" + rest));
  EXPECT_EQ(piped.err, "colorenv: standard input:2" + split);
  EXPECT_EQ(piped.status, 0);
}

// Commands that would wipe the shell's colours, or leave it unable to start
// programs, are not printed.
TEST(Colorenv, RefusesWhatWouldDoHarmOnceEvaluated) {
  scratch_dir dir;
  const std::string empty = dir.write("empty", "");
  // The second file holds a value of LS_COLORS rather than database lines, an easy mix-up. It has
  // text in it but gives no entry, so it must be refused like the empty file.
  const std::string value = dir.write("value", "di=01;34:ln=01;36:\n");
  for (const std::string &db : {empty, value}) {
    const outcome got = colorenv({db});
    EXPECT_EQ(got.out, "");
    // Warnings about single lines may come first, so the comparison starts at the final message.
    // If that message is missing, find() gives npos and substr() throws, which also fails the
    // test.
    EXPECT_EQ(got.err.substr(got.err.find("colorenv: " + db + ": no colour")),
              "colorenv: " + db + ": no colour entries: nothing set\n");
    EXPECT_EQ(got.status, 65);
  }
  // Linux takes an environment string of at most 131,072 bytes with its NUL,
  // counting GNU ls's own colours for the permission kinds (45 bytes).
  for (const std::size_t size : {std::size_t{131016}, std::size_t{131017}, std::size_t{131062}}) {
    SCOPED_TRACE(size);
    // The '*', size - 4 letters and "=1:" make an entry of exactly size bytes. The name LS_COLORS,
    // its '=' and the NUL take 11 of the 131072, which leaves 131061. With the 45 added bytes,
    // 131016 just fits and 131017 is one too many; 131062 is too long on its own.
    const std::string pattern = "*" + std::string(size - 4, 'n');  // then "=1:"
    const outcome got = colorenv({"-"}, pattern + " 1\n");
    if (size == 131016) {
      expect_output(got, bourne(pattern + "=1:" + own, "xx" + rest));
      continue;
    }
    EXPECT_EQ(got.out, "");
    // Past the limit as given, the rest is only counted.
    const std::size_t counted = size == 131017 ? size + 45 : size;
    // The message blames the built-in colours only where they tip the balance, at 131017. At
    // 131062 the entry alone is over the limit, and the length told is the length without them.
    EXPECT_EQ(got.err, "colorenv: standard input: LS_COLORS would be " + std::to_string(counted) +
                           " bytes long" +
                           (size == 131017 ? " with GNU ls's own colours for the permission kinds "
                                             "it leaves unset" : "") +
                           ": Linux refuses to start programs with it in the environment (at most "
                           "131061): nothing set\n");
    EXPECT_EQ(got.status, 65);
  }
}

// A file of which more than half the lines, and at least 20, give no
// colour entry is no colour database: refused as an empty one is, in
// every syntax, with one message; a database with a few typos stays one.
TEST(Colorenv, RefusesAFileThatIsNoColourDatabase) {
  scratch_dir dir;
  // The seed is fixed, and the C++ standard lays down what mt19937 returns, so each run gets the
  // same bytes and a failure can be repeated.
  std::mt19937 random(20261219);
  std::string bytes;
  for (int i = 0; i < 30000; ++i)
    bytes += static_cast<char>(random() % 256);
  // The first line begins with '#' and is read as a comment, so it is not counted as wrong though
  // it does count as a line: 40 of 41.
  std::string program = "#!/bin/sh\n";
  for (int i = 0; i < 40; ++i)
    program += "echo line" + std::to_string(i) + "\n";
  // 51 lines, of which 25 are wrong: past the minimum of 20 but short of half, so this file must
  // be kept. It shows that both conditions have to hold before a file is refused.
  std::string typos = "DIR 01;34\n";
  for (int i = 0; i < 25; ++i)
    typos += ".e" + std::to_string(i) + " 01\nLNIK" + std::to_string(i) + " 1\n";
  const std::string random_file = dir.write("random.bin", bytes);
  const std::string script = dir.write("script.sh", program);
  const std::string typo_file = dir.write("typos.db", typos);
  for (const std::string syntax : {"-b", "-c", "-f", "-j"}) {
    SCOPED_TRACE(syntax);
    for (const std::string &file : {random_file, script}) {
      const outcome got = colorenv({syntax, file});
      EXPECT_EQ(got.out, "");
      // One newline means one message: the warnings for single lines must be held back once the
      // file is refused, or random bytes would bring a flood of them.
      EXPECT_EQ(std::count(got.err.begin(), got.err.end(), '\n'), 1) << got.err;
      // rfind() with position 0 can match at the start only, so this asks whether the text begins
      // with the prefix. The counts for the random file are not spelled out; those of the script
      // are, below.
      EXPECT_EQ(got.err.rfind("colorenv: " + file + ": not a colour database: ", 0), 0u)
          << got.err;
      EXPECT_NE(got.err.find(" lines are no colour entries: nothing set\n"), std::string::npos)
          << got.err;
      EXPECT_EQ(got.status, 65);
    }
    const outcome script_got = colorenv({syntax, script});
    EXPECT_EQ(script_got.err, "colorenv: " + script +
                                  ": not a colour database: 40 of its 41 lines are no colour "
                                  "entries: nothing set\n");
    // Half the lines wrong, no more: the entries are set and each line told.
    const outcome kept = colorenv({syntax, typo_file});
    // The first misspelt line is the third, after DIR and .e0, and its warning still appears
    // because the database is accepted.
    EXPECT_EQ(kept.status, 0);
    EXPECT_NE(kept.out, "");
    EXPECT_NE(kept.err.find("typos.db:3: 'LNIK0' is not a keyword"), std::string::npos)
        << kept.err;
  }
  // --check lists it as it lists any file.
  const outcome checked = colorenv({"--check", script});
  EXPECT_NE(checked.out.find(script + ":2: warning: "), std::string::npos) << checked.out;
  EXPECT_EQ(checked.status, 1);
}

// Shared databases are long, commented, indented, and hold the directives
// of terminal databases: none of it is a warning.
TEST(Colorenv, SharedDatabasesGiveNoWarning) {
  const std::string shared =
      "# Configuration file for the colour tool\n"
      "\n"
      "# Below are TERM entries, which can be a glob pattern, to match\n"
      "TERM Eterm\nTERM xterm*\nTERM *color*\nCOLORTERM ?*\nCOLOR tty\nOPTIONS -F -T 0\n"
      "EIGHTBIT 1\n"
      "   # Attributes: 00=none 01=bold\n"
      "RESET 0 # reset to \"normal\" color\n"
      "DIR 01;34 # directory\n"
      "LINK 01;36 # symbolic link. (If you set this to 'target' instead of a\n"
      "           # numerical value, the color is as for the file pointed to.)\n"
      "MULTIHARDLINK 00\t# regular file with more than one link\n"
      "ORPHAN 40;31;01 # symlink to nonexistent file\n"
      "\t# This is for files with execute permission:\n"
      "EXEC 01;32\n"
      ".tar 01;31\n*.tgz 01;31\n\n.jpg 01;35\n";
  // The second round puts a byte-order mark before the first line, which must change neither the
  // entries nor the silence.
  for (const std::string &db :
       {shared, std::string("\xef\xbb\xbf") + shared}) {
    const outcome got = colorenv({"-"}, db);
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, 0);
    // Attributes are copied in the order given, as in or=40;31;01, and comments after a value are
    // cut off, even those that hold quotes or follow a tab.
    EXPECT_NE(got.out.find("LS_COLORS='rs=0:di=01;34:ln=01;36:mh=00:or=40;31;01:ex=01;32:"
                           "*.tar=01;31:*.tgz=01;31:*.jpg=01;35:" + own + "';"),
              std::string::npos);
  }
  for (const char *sample : {"/examples/colors.db", "/examples/theme256.db"}) {
    const outcome got = colorenv({std::string(COLORS_SOURCE_DIR) + sample});
    EXPECT_EQ(got.err, "") << sample;
    EXPECT_EQ(got.status, 0) << sample;
  }
}

TEST(Colorenv, WaitsForInputOnANonBlockingStandardInput) {
  run_options options;
  options.input = "DIR 01;34\n";
  // A read from an empty non-blocking descriptor fails with EAGAIN instead of waiting. The full
  // output can come only if the tool waits for the text rather than taking that for an error or
  // for the end.
  options.late_nonblocking_input = true;
  expect_output(run(testing_support::colorenv_path(), {"-"}, options),
                bourne("di=01;34:" + own, "Ex" + rest));
}

TEST(Colorenv, PermutesOperandsWhateverTheEnvironment) {
  scratch_dir dir;
  const std::string db = dir.write("db", "DIR 01;34\n");
  // With POSIXLY_CORRECT set, getopt stops looking for options at the first operand, and -c would
  // then be a second FILE. C-shell output shows that it was still read as an option.
  const outcome got = run("/usr/bin/env",
                          {"POSIXLY_CORRECT=1", testing_support::colorenv_path(), db, "-c"},
                          testing_support::unwrapped());
  expect_output(got, c_shell("di=01;34:" + own, "Ex" + rest));
}

TEST(Colorenv, TakesEverythingAfterDoubleHyphenAsOperands) {
  scratch_dir dir;
  // The database is really named -c. If the tool took the word after "--" as an option, it would
  // have no FILE and would stop with a usage error.
  dir.write("-c", "DIR 01;34\n");
  // The shell gets the tool's path as $0 and the directory as $1. It changes directory first
  // because the operand must be the bare name -c; any path before it would hide the hyphen. exec
  // makes the status the tool's own.
  const outcome got = run("/bin/sh",
                          {"-c", "cd \"$1\" && exec \"$0\" -- -c",
                           testing_support::colorenv_path(), dir.path()},
                          testing_support::unwrapped());
  expect_output(got, bourne("di=01;34:" + own, "Ex" + rest));
}

TEST(Colorenv, UsageErrors) {
  // Options are read in order, so the x in -bxh stops the run before h can print the help. A long
  // name cut short is reported in full once it is known, as --csh for --cs=1, but as typed when it
  // is ambiguous or unknown.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "colorenv: no FILE given\n"},
      {{"a", "b"}, "colorenv: one FILE only: 'b' is one too many\n"},
      {{"-c"}, "colorenv: no FILE given\n"},
      {{"-", "-"}, "colorenv: one FILE only: '-' is one too many\n"},
      {{"--"}, "colorenv: no FILE given\n"},
      {{"--check", "--show", "-"}, "colorenv: --check and --show cannot be used together\n"},
      {{"-s", "-p"}, "colorenv: --show and --print-database cannot be used together\n"},
      {{"-p", "--check"}, "colorenv: --print-database and --check cannot be used together\n"},
      {{"-p", "-"}, "colorenv: --print-database takes no FILE, but '-' was given\n"},
      {{"-p", "colors.db"}, "colorenv: --print-database takes no FILE, but 'colors.db' was given\n"},
      {{"-x", "-"}, "colorenv: invalid option -- 'x'\n"},
      {{"-bxh", "-"}, "colorenv: invalid option -- 'x'\n"},
      {{"--x", "-"}, "colorenv: unrecognized option '--x'\n"},
      {{"--cshell", "-"}, "colorenv: unrecognized option '--cshell'\n"},
      {{"--=", "-"}, "colorenv: unrecognized option '--='\n"},
      {{"--csh=1", "-"}, "colorenv: option '--csh' doesn't allow an argument\n"},
      {{"--cs=1", "-"}, "colorenv: option '--csh' doesn't allow an argument\n"},
      // --csh, --c-shell and --check
      {{"--c", "-"}, "colorenv: option '--c' is ambiguous\n"},
      // --sh and --show
      {{"-c", "--s", "-"}, "colorenv: option '--s' is ambiguous\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    // The input is a valid database, so only the arguments can be the cause of the error.
    expect_usage(colorenv(c.args, "DIR 01;34\n"), c.message);
  }
}

TEST(Colorenv, NamesItselfAsInvoked) {
  scratch_dir dir;
  const std::string renamed = dir.path() + "/dbenv";
  // The link gives the same program another name. Both the message prefix and the usage line must
  // follow the last part of the path it was started by.
  ASSERT_EQ(::symlink(testing_support::colorenv_path().c_str(), renamed.c_str()), 0);
  outcome got = run(renamed, {"-y"});
  EXPECT_EQ(got.err, "dbenv: invalid option -- 'y'\nusage: dbenv [-bcfhjns] FILE | -p\n");
  EXPECT_EQ(got.status, 64);
  got = run(renamed, {dir.path() + "/nofile"});
  EXPECT_EQ(got.err, "dbenv: " + dir.path() + "/nofile: " + testing_support::error_text(ENOENT) + "\n");

  run_options empty;
  // An empty argv[0] holds no name to print, so the messages must fall back to colorenv.
  empty.argv0 = "";
  got = run(testing_support::colorenv_path(), {"-q"}, empty);
  EXPECT_EQ(got.err, "colorenv: invalid option -- 'q'\n" + usage);
  EXPECT_EQ(got.status, 64);
}

TEST(Colorenv, ReportsADatabaseThatCannotBeRead) {
  scratch_dir dir;
  const struct {
    std::string operand;
    std::string message;
    // The exit status is the errno value itself, not a fixed code. On Linux a directory can be
    // opened for reading and fails at the read, so the cases cover a failure at each of the two
    // steps.
    int status;
  } cases[] = {
      {"nofile", "nofile: " + testing_support::error_text(ENOENT), ENOENT},
      {dir.path(), dir.path() + ": " + testing_support::error_text(EISDIR), EISDIR},
      {dir.path() + "/nofile/x", dir.path() + "/nofile/x: " + testing_support::error_text(ENOENT),
       ENOENT},
  };
  for (const auto &c : cases) {
    const outcome got = colorenv({c.operand});
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, "colorenv: " + c.message + "\n");
    EXPECT_EQ(got.status, c.status);
  }
}

TEST(Colorenv, HelpAndVersionOnStandardOutput) {
  // Help wins over whatever else is on the line: with "a" and "b" the count of operands is never
  // complained about, and with "-" no database is printed.
  for (const auto &args : std::vector<std::vector<std::string>>{
           {"-h"}, {"--help"}, {"--he", "-"}, {"-ch", "-"}, {"-", "--help"}, {"-h", "a", "b"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const outcome got = colorenv(args);
    EXPECT_EQ(got.out.substr(0, usage.size()), usage);
    // Each text begins with a newline, so it matches only at the start of a line and not where an
    // option is mentioned in running text.
    for (const char *line : {"\n  -b, --bourne-shell, --sh ", "\n  -c, --csh, --c-shell ",
                             "\n  -f, --fish ", "\n  -n, --nearest ", "\n      --check ",
                             "\n  -h, --help ", "\n      --version ", "\nSee colorenv(1).\n"})
      EXPECT_NE(got.out.find(line), std::string::npos) << line;
    // Goes through the help line by line and holds each to 80 bytes, not counting its newline, so
    // that it fits a terminal of the usual width.
    for (std::size_t start = 0, end; start < got.out.size(); start = end + 1) {
      end = got.out.find('\n', start);
      EXPECT_LE(end - start, 80u) << got.out.substr(start, end - start);
    }
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, 0);
  }
  const outcome got = colorenv({"--version"});
  // COLORS_VERSION is a string literal that the compiler joins to its neighbours, so the expected
  // text follows the version header.
  EXPECT_EQ(got.out, "colorenv " COLORS_VERSION "\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

// One JSON object on one line; a line that is not UTF-8 is left out of it,
// as a JSON string cannot hold it, and kept in the shell outputs.
TEST(Colorenv, JsonForTheShellsThatReadIt) {
  const struct {
    std::string db;
    std::string json;
    // The last case has four ways not to be UTF-8: a byte that never occurs in it, a lead byte
    // with nothing after it, an encoded surrogate, and an overlong form of '/'. The message names
    // the byte where the sequence starts, and the entries around these lines are still written.
    std::string err;
  } cases[] = {
      {"DIR 01;34\n", "{\"LS_COLORS\":\"di=01;34:" + own + "\",\"LSCOLORS\":\"Ex" + rest + "\"}\n", ""},
      {".a\"b 1\n.back\\slash 1\n.s/l 1\n",
       "{\"LS_COLORS\":\"*.a\\\"b=1:*.back\\\\slash=1:*.s/l=1:" + own + "\",\"LSCOLORS\":\"xx" +
           rest + "\"}\n", ""},
      {"LEFTCODE \x1b[\x01\x1f\x7f\n.caf\xc3\xa9 1\n",
       "{\"LS_COLORS\":\"lc=\\u001b[\\u0001\\u001f\x7f:*.caf\xc3\xa9=1:" + own +
           "\",\"LSCOLORS\":\"xx" + rest + "\"}\n", ""},
      {"DIR 1\n.\xff 1\n*\xc3 1\n.\xed\xa0\x80 1\n.\xc0\xaf 1\n.ok 1\n",
       "{\"LS_COLORS\":\"di=1:*.ok=1:" + own + "\",\"LSCOLORS\":\"Xx" + rest + "\"}\n",
       "colorenv: standard input:2: left out: '.\\xff' is not UTF-8 (byte '\\xff'), which a JSON "
       "string cannot hold\n"
       "colorenv: standard input:3: left out: '*\\xc3' is not UTF-8 (byte '\\xc3'), which a JSON "
       "string cannot hold\n"
       "colorenv: standard input:4: left out: '.\\xed\\xa0\\x80' is not UTF-8 (byte '\\xed'), "
       "which a JSON string cannot hold\n"
       "colorenv: standard input:5: left out: '.\\xc0\\xaf' is not UTF-8 (byte '\\xc0'), which a "
       "JSON string cannot hold\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.db);
    for (const char *option : {"-j", "--json"}) {
      const outcome got = colorenv({option, "-"}, c.db);
      EXPECT_EQ(got.out, c.json);
      EXPECT_EQ(got.err, c.err);
      EXPECT_EQ(got.status, 0);
    }
  }
  // The shell outputs keep such bytes, -n applies, and the last output
  // option wins.
  expect_output(colorenv({"-j", "-b", "-"}, ".\xff 1\n"), bourne("*.\xff=1:" + own, "xx" + rest));
  // -j comes after -c and so wins, and the n bundled with it still works: 38;5;30 gives g, where
  // without -n it would give x.
  expect_output(colorenv({"-c", "-jn", "-"}, "DIR 38;5;30\n"),
                "{\"LS_COLORS\":\"di=38;5;30:" + own + "\",\"LSCOLORS\":\"gx" + rest + "\"}\n");
  // A database of comments only is refused in JSON as in the shell syntaxes. Nothing is printed,
  // not even an empty object, which a reader might take for a result.
  const outcome empty = colorenv({"--json", "-"}, "# nothing\n");
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.status, 65);
}

TEST(Colorenv, PrintsTheSampleDatabase) {
  // Opened as binary so that the bytes are compared exactly as they are in the file.
  std::ifstream file(std::string(COLORS_SOURCE_DIR) + "/examples/colors.db", std::ios::binary);
  const std::string sample((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that could not be opened also gives an empty string, so this stops the test there
  // instead of comparing the output with nothing.
  ASSERT_FALSE(sample.empty());
  // No FILE is given, and the -c before -p must not alter the output: the database is printed as
  // it is, not as shell commands.
  for (const auto &args : std::vector<std::vector<std::string>>{
           {"-p"}, {"--print-database"}, {"--pr"}, {"-c", "-p"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    expect_output(colorenv(args), sample);
  }
}

}  // namespace
