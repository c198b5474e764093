// The option parser both programs share, on a table shaped like theirs:
// groups, prefixes, values with and without '=', the roles' conflicts and
// every refusal, each case once; and the depth names that the completions
// offer, held against the programs' own table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/cli.h"
#include "common/depth.h"
#include "common/options.h"
#include "tests/run.h"

namespace {

using colors::option_role;
using testing_support::file_text;

enum { sh_option, csh_option, nearest_option, depth_option, show_option, check_option,
       help_option };

constexpr colors::option_spec table[] = {
    {'b', {"bourne-shell", "sh"}, sh_option, option_role::syntax, "sh"},
    {'c', {"csh", "c-shell"}, csh_option, option_role::syntax, "csh"},
    {'n', {"nearest"}, nearest_option, option_role::setting, "nearest"},
    {0, {"depth"}, depth_option, option_role::setting, "depth", false, "DEPTH"},
    {'s', {"show"}, show_option, option_role::mode, "show"},
    {0, {"check"}, check_option, option_role::mode, "check"},
    {'h', {"help"}, help_option, option_role::immediate, "help"},
};

// What the parser made of a command line, as one line of text: the error
// with its words filled in, or the mode, syntax, immediate option, the
// options given, the depth's value and the operands.
std::string parsed_text(std::vector<const char *> args) {
  args.insert(args.begin(), "prog");
  colors::parsed_options parsed;
  const colors::option_error error = colors::parse_options(
      static_cast<int>(args.size()), const_cast<char *const *>(args.data()), table,
      std::size(table), parsed);
  if (error.format != nullptr) {
    char text[200];
    const auto w = [&](int i) { return static_cast<int>(error.words[i].size()); };
    std::snprintf(text, sizeof text, error.format, w(0), error.words[0].data(), w(1),
                  error.words[1].data(), w(2), error.words[2].data());
    return text;
  }
  std::string out = "mode " + std::to_string(parsed.mode) + " syntax " +
                    std::to_string(parsed.syntax) + " immediate " +
                    std::to_string(parsed.immediate) + " given";
  for (int id = 0; id <= help_option; ++id)
    if (parsed.has(id))
      out += " " + std::to_string(id);
  if (parsed.has(depth_option))
    out += " depth=" + std::string(parsed.value(depth_option));
  out += " operands " + std::to_string(parsed.operand_count);
  for (int i = 0; i < parsed.operand_count && i < 2; ++i)
    out += std::string(" ") + parsed.operand[i];
  return out;
}

TEST(Options, ParsesAsBothProgramsDo) {
  const struct {
    std::vector<const char *> args;
    const char *parsed;
  } cases[] = {
      // Short options group; the last syntax wins.
      {{"-bcn", "f"}, "mode -1 syntax 1 immediate -1 given 0 1 2 operands 1 f"},
      {{"-cb", "f"}, "mode -1 syntax 0 immediate -1 given 0 1 operands 1 f"},
      // Any prefix that means one option only, and every long form.
      {{"--bo", "--c-sh", "f"}, "mode -1 syntax 1 immediate -1 given 0 1 operands 1 f"},
      {{"--sh", "f"}, "mode -1 syntax 0 immediate -1 given 0 operands 1 f"},
      {{"--c", "f"}, "option '--c' is ambiguous"},
      // A value after '=' or as the next argument; the last one holds.
      {{"--depth=16", "f"}, "mode -1 syntax -1 immediate -1 given 3 depth=16 operands 1 f"},
      {{"--dep", "8", "--depth", "256", "f"},
       "mode -1 syntax -1 immediate -1 given 3 depth=256 operands 1 f"},
      {{"--depth=", "f"}, "mode -1 syntax -1 immediate -1 given 3 depth= operands 1 f"},
      {{"--depth"}, "option '--depth' requires an argument"},
      {{"--nearest=1"}, "option '--nearest' doesn't allow an argument"},
      // Options and operands in any order; "--" ends the options, "-" is an
      // operand.
      {{"f", "-n", "g"}, "mode -1 syntax -1 immediate -1 given 2 operands 2 f g"},
      {{"--", "-n"}, "mode -1 syntax -1 immediate -1 given operands 1 -n"},
      {{"-"}, "mode -1 syntax -1 immediate -1 given operands 1 -"},
      // Two modes are refused, one twice is not.
      {{"-s", "--check", "f"}, "--show and --check cannot be used together"},
      {{"-s", "--show", "f"}, "mode 4 syntax -1 immediate -1 given 4 operands 1 f"},
      // An immediate option ends the parse: what follows is not read.
      {{"-h", "--nonsense"}, "mode -1 syntax -1 immediate 6 given 6 operands 0"},
      {{"-nhx"}, "mode -1 syntax -1 immediate 6 given 2 6 operands 0"},
      // Refusals name the argument.
      {{"--nonsense"}, "unrecognized option '--nonsense'"},
      {{"--nonsense=1"}, "unrecognized option '--nonsense=1'"},
      {{"-nx"}, "invalid option -- 'x'"},
  };
  for (const auto &c : cases) {
    std::string line;
    for (const char *arg : c.args)
      line += std::string(" ") + arg;
    EXPECT_EQ(parsed_text(c.args), c.parsed) << line;
  }
}

TEST(Options, TheValuesOfBsdAndDepthAreCheckedByName) {
  colors::bsd_ls ls = colors::platform_bsd_ls;
  EXPECT_EQ(colors::read_bsd_name("macos", ls).format, nullptr);
  EXPECT_EQ(ls, colors::bsd_ls::macos);
  const colors::option_error bsd = colors::read_bsd_name("Ex", ls);
  EXPECT_STREQ(bsd.format, colors::bad_bsd_ls_name);
  EXPECT_EQ(bsd.words[0], "Ex");

  colors::color_depth depth = colors::color_depth::direct;
  bool automatic = false;
  EXPECT_EQ(colors::read_depth_name("16", depth).format, nullptr);
  EXPECT_EQ(depth, colors::color_depth::sixteen);
  EXPECT_EQ(colors::read_depth_name("auto", depth, &automatic).format, nullptr);
  EXPECT_TRUE(automatic);
  const colors::option_error fixed = colors::read_depth_name("auto", depth);
  EXPECT_EQ(fixed.words[0], "24bit, 256, 16 or 8");
  EXPECT_EQ(fixed.words[1], "auto");
  EXPECT_EQ(colors::read_depth_name("/home/u/.colors", depth, &automatic).words[0],
            "24bit, 256, 16, 8 or auto");
}

// Every list of depths in a completion file: the words between the quotes
// or parentheses that follow one of the depth names.
std::vector<std::string> depth_lists_of(const std::string &text) {
  std::vector<std::string> lists;
  for (std::size_t at = 0; (at = text.find("24bit 256", at)) != std::string::npos;) {
    const std::size_t end = text.find_first_of("')\"", at);
    lists.push_back(text.substr(at, end - at));
    at = end;
  }
  return lists;
}

TEST(Options, CompletionsOfferTheProgramsDepths) {
  std::string names;
  for (const auto &name : colors::depth_names)
    names += (names.empty() ? "" : " ") + std::string(name.view());
  const std::string completions = COLORS_SOURCE_DIR "/packaging/completions/";
  const struct {
    const char *file;
    std::vector<std::string> lists;  // as the options' order has them
  } cases[] = {
      {"colorenv.bash", {names + " auto"}},
      {"colorenv.fish", {names + " auto"}},
      {"colorconv.bash", {names}},
      {"colorconv.fish", {names}},
      {"_colorenv", {names + " auto", names}},  // colorenv's, then colorconv's
  };
  for (const auto &c : cases)
    EXPECT_EQ(depth_lists_of(file_text(completions + c.file)), c.lists) << c.file;
}

}  // namespace
