// colorconv as a user runs it: standard output, standard error and the exit
// status together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <unistd.h>

#include "colors_version.h"
#include "tests/run.h"

namespace {

using testing_support::outcome;
using testing_support::run;
using testing_support::run_options;
using testing_support::unwrapped;

// Tests that expect a usage error compare standard error with a reason line followed by exactly
// this text, and the help test wants its output to begin with it. The program name is fixed here,
// so the test that runs colorconv under other names spells the line out itself.
const std::string usage = "usage: colorconv [-dhns] LSCOLORS | LS_COLORS | -\n";
// The entries after di that BSD ls's own letters give, for short values.
const std::string bsd_rest =
    "ln=35:so=32:pi=33:ex=31:bd=34;46:cd=34;43:su=30;41:sg=30;46:tw=30;42:ow=30;43:";
// A conversion: di, the rest, and st, which BSD ls draws as a directory.
std::string with_di(const std::string &di, const std::string &rest = bsd_rest) {
  // di goes in twice, first and last, because the order of entries is compared byte for byte:
  // with_di("01;34") is di=01;34:, then ln to ow, then st=01;34:.
  return "di=" + di + ":" + rest + "st=" + di + ":";
}
// This is the expansion of Exfxcxdxbxegedabagacad, one pair of letters for each kind. Ex is bold
// blue on the default background, so 01;34 with no background code; fx gives ln=35, and eg gives
// bd=34;46.
const std::string worked_ls_colors = with_di("01;34");
// Ten pairs of defaults. LSCOLORS has eleven pairs, so a value that sets di alone is its two
// letters and then these, and one that sets ow alone has these first.
const std::string x20(20, 'x');
// A pair that is x twice is written as 39;49, while a single x beside a colour adds no code at
// all. So 22 letters x still name every kind and convert back to the same letters.
const std::string all_default =
    with_di("39;49", "ln=39;49:so=39;49:pi=39;49:ex=39;49:bd=39;49:cd=39;49:su=39;49:"
                     "sg=39;49:tw=39;49:ow=39;49:");

// This is the header for a value in LS_COLORS form. For letters, the second LS_COLORS in the text
// is LSCOLORS instead, so the database test spells that one out.
const std::string database_header =
    "# A colour database made by colorconv from an LS_COLORS value; colorenv FILE\n"
    "# prints the commands that set it again.\n";

// Runs the program once with the given arguments. The input is handed over whatever the arguments
// are, so a test that passes an operand other than - can leave it empty.
outcome colorconv(const std::vector<std::string> &args,
                  const std::string &input = "") {
  run_options options;
  options.input = input;
  return run(testing_support::colorconv_path(), args, options);
}

// The line is given without its newline. An empty standard error is part of success here, so a
// conversion that works but prints a warning fails this check; such cases belong in the table that
// lists messages.
void expect_success(const outcome &got, const std::string &line) {
  EXPECT_EQ(got.out, line + "\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

// The direction is not an option: colorconv picks it from the value, so the table mixes both
// forms. Several rows are the reverse of another, which shows that both directions agree on the
// same eleven kinds.
TEST(Colorconv, ConvertsArguments) {
  // In the rows that set two kinds, four letters are followed by 18 x, which makes the full 22.
  const struct {
    std::string value;
    std::string result;
  } cases[] = {
      {"Exfxcxdxbxegedabagacad", worked_ls_colors},
      {worked_ls_colors, "Exfxcxdxbxegedabagacad"},
      {std::string(22, 'x'), all_default},
      {all_default, std::string(22, 'x')},
      {"Ex", with_di("01;34")},
      // As people paste them, colorenv's own lines included.
      {"LS_COLORS='di=01;34:ln=01;36:';", "ExGx" + std::string(18, 'x')},
      {"export LS_COLORS=\"di=01;34\";", "Ex" + x20},
      {"LS_COLORS='di=01;34:ln=01;36:'; export LS_COLORS", "ExGx" + std::string(18, 'x')},
      {"LS_COLORS='di=01;34' ;export LS_COLORS ", "Ex" + x20},
      // Any white space between the ';', export and the name.
      {"LS_COLORS='di=01;34:ln=01;36:'; export\tLS_COLORS", "ExGx" + std::string(18, 'x')},
      {"export\t LS_COLORS='di=01;34';\t export \t LSCOLORS\t", "Ex" + x20},
      {"'Ex';", with_di("01;34")},
      {"LSCOLORS='Gx'; export LSCOLORS\r", with_di("01;36")},
      // An attribute list may end in ";" itself.
      {"di=01;34;", "Ex" + x20},
      {"LS_COLORS=di=01;34:ln=01;36:", "ExGx" + std::string(18, 'x')},
      {"export LS_COLORS='di=01;34'", "Ex" + x20},
      {"LSCOLORS=\"Gxfxcxdxbxegedabagacad\"", with_di("01;36")},
      {"'Ex'", with_di("01;34")},
      {"\xef\xbb\xbf" "Exfxcxdxbxegedabagacad\r", worked_ls_colors},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    expect_success(colorconv({c.value}), c.result);
  }
  // After -- the next argument is the value, and -- itself must not be counted as one.
  expect_success(colorconv({"--", "Ex"}), with_di("01;34"));
}

// What a user may not mean: a message on standard error for each, and
// nothing on standard output where the value is refused.
TEST(Colorconv, SaysWhatIsWrongWithAValue) {
  // Positions in these messages count from 1: the z that ends a 22-letter value is at position 22.
  // A control byte is shown as an escape such as \x1b, so that the message cannot drive the
  // terminal.
  const std::string not_letter = " is not a colour letter (a-h, A-H, x, X)\n";
  // The message for a colour that does not parse begins with the entry and the faulty part, each
  // in quotes, and ends with this text. In di=38;5;300 the number is over 255, and in ln=48;5 it
  // is absent.
  const std::string no_colour =
      " is no colour: 38;5 and 48;5 take one number, 38;2 and 48;2 three, each from 0 to 255\n";
  // A status of 65 means the value was refused and 64 that the command line was wrong; 0 may still
  // come with warnings. A status of -1 means success with the output left uncompared. Where ln
  // differs from the usual rest, bsd_rest.substr(6) drops its first six characters, ln=35:, so
  // that another ln entry can be put in front.
  const struct {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
  } cases[] = {
      {{"Exfxcxdxbxegedabagacaz"}, "", "colorconv: 'z' at position 22" + not_letter, 65},
      {{"Ex8x"}, "", "colorconv: '8' at position 3" + not_letter, 65},
      {{"Ex\x1b[31m"}, "", "colorconv: '\\x1b' at position 3" + not_letter, 65},
      {{"\"Ex"}, "", "colorconv: '\"' at position 1" + not_letter, 65},
      {{"'Ex"}, "", "colorconv: \"'\" at position 1" + not_letter, 65},
      {{"0x1x"}, with_di("30", "ln=31:" + bsd_rest.substr(6)) + "\n",
       "colorconv: LSCOLORS should use the letters a-h, not the digits 0-7: read as a-h\n", 0},
      {{"Exfxcxdxbxegedabagacadxx"}, worked_ls_colors + "\n",
       "colorconv: the twelfth pair, macOS's dataless file, has no LS_COLORS key: it is left "
       "out\n", 0},
      {{"Exfxcxdxbxegedabagacadahx"}, worked_ls_colors + "\n",
       "colorconv: LSCOLORS has 24 letters at most: the 1 after them is left out\n"
       "colorconv: the twelfth pair, macOS's dataless file, has no LS_COLORS key: it is left "
       "out\n", 0},
      {{"Exfxcxdxbxegedabagacadx"}, worked_ls_colors + "\n",
       "colorconv: LSCOLORS has an odd number of letters: the last background is x, as BSD ls "
       "shows it\ncolorconv: the twelfth pair, macOS's dataless file, has no LS_COLORS key: it "
       "is left out\n", 0},
      {{"Gxa"}, with_di("01;36", "ln=30:" + bsd_rest.substr(6)) + "\n",
       "colorconv: LSCOLORS has an odd number of letters: the last background is x, as BSD ls "
       "shows it\n", 0},
      {{"di=38;5;68:ln=01;36:ex=92:so=38;5;1;31"}, "xxGxbx" + std::string(16, 'x') + "\n",
       "colorconv: 2 kinds have a 256-colour, 24-bit or bright colour, which no letter holds: "
       "-n takes the nearest of the eight\n", 0},
      {{"-n", "di=38;5;68:ln=01;36"}, "ExGx" + std::string(18, 'x') + "\n", "", 0},
      // What is left of a command after that is told, never dropped.
      {{"exportLS_COLORS='di=01;34'"}, std::string(22, 'x') + "\n",
       "colorconv: 'exportLS_COLORS='di=01;34'': GNU ls reads no colour at all from a value that holds "
       "it: take off the export pasted with it\n"
       "colorconv: no entry of the value sets one of the eleven kinds of LSCOLORS (di, ln, so, "
       "pi, ex, bd, cd, su, sg, tw, ow): every letter is x\n", 0},
      // Quotes that do not pair stay, and the one that begins the key is told.
      {{"'di=32\""}, std::string(22, 'x') + "\n",
       "colorconv: ''di=32\"': GNU ls reads no colour at all from a value that holds it: take "
       "off the quote pasted with it\n"
       "colorconv: no entry of the value sets one of the eleven kinds of LSCOLORS (di, ln, so, "
       "pi, ex, bd, cd, su, sg, tw, ow): every letter is x\n", 0},
      {{"*.tar=01;31:rs=0"}, std::string(22, 'x') + "\n",
       "colorconv: no entry of the value sets one of the eleven kinds of LSCOLORS (di, ln, so, "
       "pi, ex, bd, cd, su, sg, tw, ow): every letter is x\n", 0},
      // Entries that set a kind but cannot be read as meant; an entry that a
      // later one of its key overrides counts for nothing.
      {{"di=01;3x:ln=01;36"}, "XxGx" + std::string(18, 'x') + "\n",
       "colorconv: 'di=01;3x': its value is not an attribute list: 'x' is not a digit or ';'\n",
       0},
      {{"di=01;3x:di=01;34"}, "Ex" + x20 + "\n", "", 0},
      {{"di=38;5;300:ln=48;5"}, std::string(22, 'x') + "\n",
       "colorconv: 'di=38;5;300': '38;5;300'" + no_colour + "colorconv: 'ln=48;5': '48;5'" +
           no_colour, 0},
      {{"-s", "di=1:*.tar=01;3x:*.gz=38;2;1;2"}, "",
       "colorconv: '*.tar=01;3x': its value is not an attribute list: 'x' is not a digit or "
       "';'\ncolorconv: '*.gz=38;2;1;2': '38;2;1;2'" + no_colour, -1},
      {{"-d", "di=38;5;300:*.a=1;x"}, database_header + "DIR 38;5;300\n",
       "colorconv: 'di=38;5;300': '38;5;300'" + no_colour +
           "colorconv: left out '*.a=1;x': its value is not an attribute list: 'x' is not a "
           "digit or ';'\n", 0},
      // Every mode reads a value up to its first white space, and says so.
      {{"di=01;34 :ln=\t36"}, "Exgx" + std::string(18, 'x') + "\n",
       "colorconv: 'di=01;34 ': the value holds white space, which GNU ls writes to the terminal "
       "as it stands: read as '01;34'\n"
       "colorconv: 'ln=\\x0936': the value holds white space, which GNU ls writes to the "
       "terminal as it stands: read as '36'\n", 0},
      {{"-d", "export LS_COLORS='di=01;34';"}, database_header + "DIR 01;34\n", "", 0},
      {{"-d", "*.a= 1 2"}, database_header + ".a 1\n",
       "colorconv: '*.a= 1 2': the value holds white space, which GNU ls writes to the terminal "
       "as it stands: read as '1'\n", 0},
      // As macOS's ls reads and draws LSCOLORS.
      {{"--bsd=macos", "di=04;34:ln=01:ex=01;32"}, "exxxxxxxCx" + std::string(12, 'x') + "\n",
       "colorconv: 2 kinds have underline, or bold with no colour, which macOS's ls does not "
       "draw\n", 0},
      {{"--bsd=macos", "xBXx"}, with_di("01;41", "ln=39;49:" + bsd_rest.substr(6)) + "\n", "", 0},
      {{"--bsd=freebsd", "--bsd=macos", "exfxcxdxbxegedabagacadah"},
       with_di("34") + "\n",
       "colorconv: the twelfth pair, macOS's dataless file, has no LS_COLORS key: it is left "
       "out\n", 0},
      {{"--bsd=linux", "Ex"}, "", "colorconv: --bsd takes freebsd or macos, not 'linux'\n" + usage,
       64},
      // An option whose value was left out takes the operand: the value is
      // named, not the operand missed.
      {{"--bsd", "Ex"}, "", "colorconv: --bsd takes freebsd or macos, not 'Ex'\n" + usage, 64},
      {{"-s", "--depth", "Ex"}, "", "colorconv: --depth takes 24bit, 256, 16 or 8, not 'Ex'\n" + usage,
       64},
      {{"-x"}, "", "colorconv: invalid option -- 'x'\n" + usage, 64},
      {{"--color", "Ex"}, "", "colorconv: unrecognized option '--color'\n" + usage, 64},
      {{"--nearest=1", "Ex"}, "", "colorconv: option '--nearest' doesn't allow an argument\n" + usage, 64},
  };
  // The trace prints the arguments quoted, so a failing row can be told apart even where the value
  // holds an escape or a tab.
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const outcome got = colorconv(c.args);
    if (c.status >= 0) {  // --show's picture is tested on its own
      EXPECT_EQ(got.out, c.out);
    }
    // The whole of standard error is compared, so the order of several messages counts as well as
    // their wording.
    EXPECT_EQ(got.err, c.err);
    // The -1 that marks a picture stands for exit status 0 here, so those rows still check the
    // status.
    EXPECT_EQ(got.status, c.status < 0 ? 0 : c.status);
  }
  // A broken value gives twenty messages and a count of the rest.
  std::string broken = "di=1:";
  // The keys run from *.0 to *.24 and are all different, because an entry overridden by a later
  // one of its key would give no message. Each value is the letter x, which is no attribute list,
  // so there are 25 messages to give.
  for (int i = 0; i < 25; ++i)
    broken += "*." + std::to_string(i) + "=x:";
  const outcome got = colorconv({"-s", broken});
  // Twenty messages and the line with the count make 21 newlines; 25 less 20 leaves the 5 that the
  // last line names.
  EXPECT_EQ(std::count(got.err.begin(), got.err.end(), '\n'), 21);
  EXPECT_EQ(got.err.substr(got.err.rfind("colorconv:")),
            "colorconv: 5 more messages about the value not shown\n");
  EXPECT_EQ(got.status, 0);
}

// Help that was asked for is a success: it goes to standard output with status 0, unlike the usage
// line after a mistake, which goes to standard error with 64.
TEST(Colorconv, HelpAndVersionOnStandardOutput) {
  // The rows cover a shortened long option, -h grouped behind another letter, and an option that
  // comes after the operand. In the last two a valid value is present too, and help must win over
  // converting it.
  for (const auto &args : std::vector<std::vector<std::string>>{
           {"-h"}, {"--help"}, {"--he"}, {"-nh", "Ex"}, {"Ex", "--help"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const outcome got = colorconv(args);
    EXPECT_EQ(got.out.substr(0, usage.size()), usage);
    EXPECT_NE(got.out.find("  -n, --nearest "), std::string::npos);
    EXPECT_NE(got.out.find("      --version "), std::string::npos);
    EXPECT_NE(got.out.find("\nSee colorconv(1).\n"), std::string::npos);
    for (std::size_t start = 0, end; start < got.out.size(); start = end + 1) {
      end = got.out.find('\n', start);
      // The length leaves out the newline, so a line of exactly 80 bytes passes. The text of the
      // line is added to the failure message.
      EXPECT_LE(end - start, 80u) << got.out.substr(start, end - start);
    }
    EXPECT_EQ(got.err, "");
    EXPECT_EQ(got.status, 0);
  }
  const outcome got = colorconv({"--version"});
  // COLORS_VERSION is joined to the text beside it at compile time, so it has to be a string
  // literal.
  EXPECT_EQ(got.out, "colorconv " COLORS_VERSION "\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

// An unset variable reads as an empty value: it is refused in every mode,
// so that an idiom never hands on BSD ls's own letters as if they were set.
TEST(Colorconv, RefusesAnEmptyValue) {
  const std::string refusal = "colorconv: the value is empty: nothing to convert\n";
  // Each argument list is run with each input, though the input matters only to the two lists that
  // hold -. For the others the operand is empty by itself, or becomes so once the assignment and
  // quotes are taken off.
  for (const auto &args : std::vector<std::vector<std::string>>{
           {""}, {"-"}, {"LS_COLORS="}, {"''"}, {"export LSCOLORS=\"\";"}, {"-d", ""},
           {"-s", ""}, {"-n", "-"}}) {
    // The inputs are no bytes at all, a bare line end of either kind, and an assignment of
    // nothing. All must count as the same empty value.
    for (const std::string input : {"", "\n", "\r\n", "LS_COLORS=''\n"}) {
      SCOPED_TRACE(testing::PrintToString(args) + " " + testing::PrintToString(input));
      const outcome got = colorconv(args, input);
      EXPECT_EQ(got.out, "");
      EXPECT_EQ(got.err, refusal);
      EXPECT_EQ(got.status, 65);
    }
  }
}

// Only the first line counts: with Ex, Gx and Cx on three lines, the result is that of Ex alone,
// and no message tells of the others.
TEST(Colorconv, ReadsOneLineOfStandardInput) {
  // The rows with a zero byte give the length to the string constructor, since a plain literal
  // would stop at that byte. The value ends there too: Ex, a zero byte and Gx convert as Ex, and
  // the = after a zero byte has no part in telling which form the value is.
  const struct {
    std::string input;
    std::string result;
  } cases[] = {
      {"Exfxcxdxbxegedabagacad\n", worked_ls_colors},
      {worked_ls_colors + "\n", "Exfxcxdxbxegedabagacad"},
      {"ow=34;42\n", x20 + "ec"},
      {"Ex\nGx\nCx\n", with_di("01;34")},
      {"di=32\nln=31\n", "cx" + x20},
      {"Gx", with_di("01;36")},
      {"di=01;34\r\n", "Ex" + x20},
      {"\xef\xbb\xbfLS_COLORS='di=01;34:'\n", "Ex" + x20},
      // colorenv's own first line, as pasted.
      {"LS_COLORS='di=01;34:ln=01;36:';\nexport LS_COLORS;\n", "ExGx" + std::string(18, 'x')},
      {std::string("Ex\0Gx\n", 6), with_di("01;34")},
      {std::string("di=32\0=\n", 8), "cx" + x20},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    expect_success(colorconv({"-"}, c.input), c.result);
  }
}

// Reducing colours under -n is silent, since the user asked for it, so these rows can use
// expect_success. Without -n, such colours give a warning and are left as x.
TEST(Colorconv, NearestColoursWithN) {
  // In 48;5;235;96 the background comes first, but the letters put the foreground first: bright
  // cyan 96 becomes G, and the dark grey 235 is nearest to black, a. Bright green is C whether or
  // not 01 is there. The option may be shortened, repeated or put after the value, and it changes
  // nothing for a value already in letters.
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string result;
  } cases[] = {
      {{"-n", "di=38;5;30:ln=01;38;2;129;161;193:ex=92"}, "", "gxExxxxxCx" + std::string(12, 'x')},
      {{"di=38;5;30:ln=01;38;2;129;161;193:ex=01;92", "--nearest"}, "",
       "gxExxxxxCx" + std::string(12, 'x')},
      {{"-n", "-"}, "ow=48;5;235;96\n", x20 + "Ga"},
      {{"-n", "-n", "Xb"}, "", with_di("01;41")},
      {{"--ne", "Ex"}, "", with_di("01;34")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    expect_success(colorconv(c.args, c.input), c.result);
  }
}

// On a non-blocking descriptor, a read made before data arrives fails with EAGAIN. That must be
// taken neither for a read error nor for an empty value: colorconv has to wait for the line and
// convert it as usual.
TEST(Colorconv, WaitsForInputOnANonBlockingStandardInput) {
  run_options options;
  options.input = "di=01;34\n";
  options.late_nonblocking_input = true;
  const outcome got = run(testing_support::colorconv_path(), {"-"}, options);
  EXPECT_EQ(got.out, "Ex" + std::string(20, 'x') + "\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

// The two runs of colorconv and the cat share one open file, and so one file offset. A run that
// read ahead and left the offset past its own line would take input from the next command.
TEST(Colorconv, LeavesTheRestOfASeekableInputUnread) {
  testing_support::scratch_dir dir;
  const std::string file = dir.write("in", "Ex\nGx\nrest\n");
  // The shell sets $0 and $1 from the arguments after the script, so the paths need no quoting of
  // their own in it, even with spaces.
  const outcome got = run("/bin/sh",
                          {"-c", "{ \"$0\" -; \"$0\" -; cat; } < \"$1\"",
                           testing_support::colorconv_path(), file},
                          unwrapped());
  // The first run must stop just after Ex and its newline, the second after Gx, so that cat still
  // finds rest.
  EXPECT_EQ(got.out, with_di("01;34") + "\n" + with_di("01;36") + "\nrest\n");
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.status, 0);
}

// Each usage error names what is wrong on a line before the usage line.
TEST(Colorconv, UsageForAnythingButOneArgument) {
  // An option alone does not make up for a missing value, nor does --, so all four of those rows
  // give this same line.
  const std::string none = "colorconv: no value given\n";
  // With too many operands it is the second that is named, escaped if it holds control bytes. For
  // a clash of modes, the message uses the long names in the order given, even where the short
  // ones were typed.
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{}, none},
      {{"-n"}, none},
      {{"--"}, none},
      {{"-d"}, none},
      {{"Ex", "Gx"}, "colorconv: one value only: 'Gx' is one too many\n"},
      {{"-", "-"}, "colorconv: one value only: '-' is one too many\n"},
      {{"-n", "Ex", "Gx"}, "colorconv: one value only: 'Gx' is one too many\n"},
      {{"-s", "Ex", "\x1b[2J"}, "colorconv: one value only: '\\x1b[2J' is one too many\n"},
      {{"-d", "-s", "Ex"}, "colorconv: --database and --show cannot be used together\n"},
      {{"-s", "--database", "Ex"}, "colorconv: --show and --database cannot be used together\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const outcome got = colorconv(c.args);
    EXPECT_EQ(got.out, "");
    EXPECT_EQ(got.err, c.reason + usage);
    EXPECT_EQ(got.status, 64);
  }
  // The same mode twice is no conflict.
  EXPECT_EQ(colorconv({"-d", "--database", "Ex"}).status, 0);
}

TEST(Colorconv, UsageNamesTheProgramAsInvoked) {
  testing_support::scratch_dir dir;
  // The link has a name of its own, so a program that used the name of the file behind it would be
  // found out.
  const std::string renamed = dir.path() + "/lsconv";
  // This is an assertion that ends the test, because the last run below needs the link to exist.
  ASSERT_EQ(::symlink(testing_support::colorconv_path().c_str(), renamed.c_str()), 0);
  // The name is the last part of the path that is not empty: bin//colorconv// gives colorconv. An
  // empty argv[0] has no such part, and colorconv is the name used then.
  const struct {
    const char *argv0;
    const char *name;
  } cases[] = {
      {"/usr/local/bin/colorconv", "colorconv"},
      {"colorconv", "colorconv"},
      {"bin//colorconv//", "colorconv"},
      {"", "colorconv"},
  };
  for (const auto &c : cases) {
    run_options options;
    options.argv0 = c.argv0;
    const outcome got = run(testing_support::colorconv_path(), {}, options);
    EXPECT_EQ(got.err, std::string(c.name) + ": no value given\nusage: " + c.name +
                           " [-dhns] LSCOLORS | LS_COLORS | -\n");
    EXPECT_EQ(got.status, 64);
  }
  // No argv0 is set in this run, so the name has to come from the path of the link, lsconv, in
  // both lines of the message.
  const outcome got = run(renamed, {});
  EXPECT_EQ(got.err, "lsconv: no value given\nusage: lsconv [-dhns] LSCOLORS | LS_COLORS | -\n");
  EXPECT_EQ(got.status, 64);
}

TEST(Colorconv, ReportsAnUnreadableStandardInput) {
  // A directory opens, then fails to read; a closed descriptor fails at once.
  outcome got = run("/bin/sh", {"-c", "exec \"$0\" - < /", testing_support::colorconv_path()},
            unwrapped());
  EXPECT_EQ(got.out, "");
  // The reason is asked for by error number, not spelled out, because its wording belongs to the
  // system's library.
  EXPECT_EQ(got.err, "colorconv: standard input: " + testing_support::error_text(EISDIR) + "\n");
  EXPECT_EQ(got.status, 74);

  // Here <&- closes descriptor 0 before colorconv starts, so its read fails with EBADF. The status
  // is 74, as for the directory, which sets a failed read apart from an empty value with its 65.
  got = run("/bin/sh", {"-c", "exec \"$0\" - <&-", testing_support::colorconv_path()},
            unwrapped());
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.err, "colorconv: standard input: " + testing_support::error_text(EBADF) + "\n");
  EXPECT_EQ(got.status, 74);
}

TEST(Colorconv, WritesADatabaseThatGivesTheValueBack) {
  const std::string head =
      "# A colour database made by colorconv from an LS_COLORS value; colorenv FILE\n"
      "# prints the commands that set it again.\n";
  // One long value holds a case for each rule. The later di=3x is left out and does not take the
  // valid di=01;34 with it, so DIR is still written. *.tar loses its star but *README keeps it,
  // ex= gives a keyword with nothing after it, and the empty entries at the end are passed over in
  // silence.
  const outcome got = colorconv(
      {"--database", "di=01;34:ln=target:*.tar=01;31:*README=4:xx=1:*a b=1:di=3x:lc=\\e[:"
                     "rc=^:ex=:*.x=:nothing:ow=34;42::"});
  EXPECT_EQ(got.out, head + "DIR 01;34\nLINK target\n.tar 01;31\n*README 4\nLEFTCODE \\e[\n"
                            "EXEC\n.x\nOTHER_WRITABLE 34;42\n");
  // The messages follow the order of the entries, each quotes its entry as given, and leaving
  // entries out is still a success.
  EXPECT_EQ(got.err, "colorconv: left out 'xx=1': GNU ls reads no colour at all from a value "
                     "that holds it: 'xx' is no key it knows\n"
                     "colorconv: left out '*a b=1': a database line cannot hold white space\n"
                     "colorconv: left out 'di=3x': its value is not an attribute list: 'x' is "
                     "not a digit or ';'\n"
                     "colorconv: left out 'rc=^': GNU ls cannot read the escapes in its value\n"
                     "colorconv: left out 'nothing': it is not key=value: GNU ls reads no "
                     "colour at all from a value that holds it\n");
  EXPECT_EQ(got.status, 0);

  // Pairs that are x twice get no line in a database, unlike in a plain conversion, which writes
  // 39;49 for them. The last pair, xX, is the default foreground with underline, hence 04.
  const outcome from_lscolors = colorconv({"-d", "xxGxxxxxxxxxxxxxxxxxxX"});
  EXPECT_EQ(from_lscolors.out,
            "# A colour database made by colorconv from an LSCOLORS value; colorenv FILE\n"
            "# prints the commands that set it again.\nLINK 01;36\nOTHER_WRITABLE 04\n");
  EXPECT_EQ(from_lscolors.err, "");
  EXPECT_EQ(from_lscolors.status, 0);
  // The mode does not soften a bad letter: the value is refused with the same status as in a plain
  // conversion.
  EXPECT_EQ(colorconv({"-d", "Exz"}).status, 65);
  EXPECT_EQ(colorconv({"-d", "-s", "Ex"}).status, 64);
}

// The database colorconv writes, read by colorenv, gives the value back:
// every entry but those colorconv names as left out, in order, and for
// LSCOLORS the same letters.
TEST(Colorconv, DatabasesRoundTripThroughColorenv) {
  testing_support::scratch_dir dir;
  // Pipes a value through both programs and hands back what colorenv gave. Messages from colorconv
  // go to left_out, for the caller to account for. colorenv may fail, as it does when every entry
  // was left out, so its status is not checked here, only that a success came without messages.
  const auto through_colorenv = [&](const std::string &value, std::string &left_out) {
    const outcome db = colorconv({"-d", value});
    EXPECT_EQ(db.status, 0) << value;
    left_out = db.err;
    const outcome env = run(testing_support::colorenv_path(), {"-", "-j"},
                            [&] { run_options o; o.input = db.out; return o; }());
    if (env.status == 0) {
      EXPECT_EQ(env.err, "") << db.out;
    }
    return env;
  };
  // A string of colorenv's JSON, read back; the values here hold no control
  // bytes, so only \\ and \" are escaped.
  const auto json_value = [](const outcome &env, const std::string &name) {
    // The quotes are part of what is searched for, so asking for one variable cannot match inside
    // a longer name.
    const std::string key = "\"" + name + "\":\"";
    std::size_t at = env.out.find(key);
    if (at == std::string::npos)
      return std::string("(none)");
    std::string text;
    // After a backslash the next byte is taken as it is, so an escaped quote does not end the
    // string.
    for (at += key.size(); at < env.out.size() && env.out[at] != '"'; ++at)
      text += env.out[at] == '\\' ? env.out[++at] : env.out[at];
    return text;
  };
  // The seed is fixed and the numbers are cut down with %, not with the library's distributions,
  // whose results differ between implementations. So a failure comes back with the same values on
  // each run.
  std::mt19937 random(20261218);
  // xx and zz are here to be refused as unknown keys, and the two that begin with a star get
  // random endings below.
  const std::vector<std::string> keys = {"di", "ln", "ex", "no", "fi", "rs", "or", "mi", "st",
                                         "lc", "ec", "cl", "ca", "mh", "xx", "zz", "*", "*."};
  // There is no : or = among these bytes, so a random byte cannot split an entry or move the end
  // of its key. The space, backslash, # and ^ are there to reach the rules for white space,
  // comments and escapes.
  const std::string bytes = "abc.*#^\\09;x _-";
  std::vector<std::string> values;
  for (int round = 0; round < 40; ++round) {
    std::string value;
    for (std::size_t n = random() % 12 + 1; n > 0; --n) {
      std::string key = keys[random() % keys.size()];
      if (key[0] == '*')
        for (std::size_t i = random() % 5; i > 0; --i)
          key += bytes[random() % bytes.size()];
      std::string attributes;
      // Up to six characters, about one in six of them from the odd bytes and the rest digits or
      // semicolons. This way many values are valid lists while some are broken, and both paths get
      // used.
      for (std::size_t i = random() % 7; i > 0; --i)
        attributes += random() % 6 == 0 ? bytes[random() % bytes.size()] : "0123456789;;"[random() % 12];
      value += key + "=" + attributes + ":";
    }
    values.push_back(value);
  }
  // The sample databases add values of a realistic size. They are turned into LS_COLORS by
  // colorenv first, then go the same way as the random ones.
  for (const char *sample : {"/examples/colors.db", "/examples/theme256.db"}) {
    const outcome env = run(testing_support::colorenv_path(),
                            {std::string(COLORS_SOURCE_DIR) + sample, "-j"});
    values.push_back(json_value(env, "LS_COLORS"));
  }
  // For each value the test works out which entries should survive, and strikes each message it
  // can explain from left_out. Whatever is left of the messages at the end is one too many.
  for (const std::string &value : values) {
    SCOPED_TRACE(value);
    std::string left_out;
    const outcome env = through_colorenv(value, left_out);
    std::vector<std::string> kept;
    for (std::size_t start = 0, end; start < value.size(); start = end + 1) {
      // The last entry may have no colon after it; the minimum turns "not found" into the end of
      // the value.
      end = std::min(value.find(':', start), value.size());
      const std::string entry = value.substr(start, end - start);
      if (entry.empty())
        continue;
      // Every mode reads a value up to its first white space, and says so.
      std::string read = entry;
      const std::size_t equals = entry.find('=');
      // The search starts at the =, so white space in a key does not count here; that entry is
      // left out altogether instead.
      if (equals != std::string::npos && entry.find_first_of(" \t", equals) != std::string::npos) {
        // White space before the value is skipped and the value ends at the next: "= 1 2" is read
        // as 1, and a value of blanks alone as empty.
        const std::size_t begin = entry.find_first_not_of(" \t", equals + 1);
        const std::string trimmed = begin == std::string::npos ? ""
                                    : entry.substr(begin, entry.find_first_of(" \t", begin) - begin);
        read = entry.substr(0, equals + 1) + trimmed;
        const std::string told = "colorconv: '" + entry + "': the value holds white space, which "
                                 "GNU ls writes to the terminal as it stands: read as '" +
                                 trimmed + "'\n";
        const std::size_t at = left_out.find(told);
        EXPECT_NE(at, std::string::npos) << entry;
        // Erasing at a position that was not found would throw, and the failed check above has
        // already told of it.
        if (at != std::string::npos)
          left_out.erase(at, told.size());
      }
      const std::string named = "colorconv: left out '" + entry + "': ";
      const std::size_t at = left_out.find(named);
      if (at != std::string::npos) {
        // The whole line goes, with its newline, so the reason given is not compared. One message
        // is struck for each entry, so an entry that occurs twice needs two.
        left_out.erase(at, left_out.find('\n', at) + 1 - at);
        continue;
      }
      kept.push_back(read);
    }
    // colorenv writes only the last entry of a key set again.
    std::string expected;
    // An entry counts only if no later one has its key: of di=1, ln=2 and di=3, ln=2 and di=3 are
    // expected, in that order. This looks at the kept entries alone, since one that was left out
    // cannot override.
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const std::string key = kept[i].substr(0, kept[i].find('='));
      const bool again = std::any_of(kept.begin() + static_cast<std::ptrdiff_t>(i) + 1, kept.end(),
                                     [&](const std::string &later) {
                                       return later.substr(0, later.find('=')) == key;
                                     });
      if (!again)
        expected += kept[i] + ":";
    }
    // and GNU ls's own colours for the permission kinds left unset.
    for (const char *own : {"su=37;41", "sg=30;43", "tw=30;42", "ow=34;42", "st=37;44"})
      if (!expected.empty() &&
          (":" + expected).find(":" + std::string(own, 3)) == std::string::npos)
        expected += std::string(own) + ":";
    // Each entry has taken its own messages out by now, so this catches a message about an entry
    // that was not there, or one given twice.
    EXPECT_EQ(left_out, "");
    if (expected.empty()) {
      // A database with nothing but its comment lines sets no colour, and colorenv must refuse it
      // just as colorconv refuses an empty value.
      EXPECT_EQ(env.status, 65);
    } else {
      // If di=1 is all that was kept, the expected value is
      // di=1:su=37;41:sg=30;43:tw=30;42:ow=34;42:st=37;44:, with each of the five added only where
      // the value did not set it.
      EXPECT_EQ(json_value(env, "LS_COLORS"), expected);
    }
  }
  const std::string alphabet = "abcdefghABCDEFGHxX";
  for (int round = 0; round < 40; ++round) {
    std::string lscolors;
    for (int i = 0; i < 22; ++i)
      lscolors += alphabet[random() % alphabet.size()];
    // With x throughout, no pair gets a line in the database, so colorenv would have nothing to
    // read and no letters would come back.
    if (lscolors == std::string(22, 'x'))
      continue;
    std::string left_out;
    const outcome env = through_colorenv(lscolors, left_out);
    EXPECT_EQ(left_out, "");
    // All 22 letters must return, the case of each included. A pair of x twice had no line in the
    // database, so it has to come back from the absence of its key.
    EXPECT_EQ(json_value(env, "LSCOLORS"), lscolors);
  }
}

}  // namespace
