// The shell commands that colorenv prints: for each shell, the frame of the
// two commands that set and export LS_COLORS and LSCOLORS, and how a text is
// quoted so that the shell assigns it and nothing else.
#ifndef COLORS_SHELL_H
#define COLORS_SHELL_H

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace colors {

// A character that cannot stand as it is between single quotes, and what is
// written in its place.
struct quote_rule {
  char special;
  std::string_view replacement;
};

// Where the syntaxes of picking a depth at start differ.
enum class shell_family : unsigned char { bourne, c_shell, fish };

struct shell_syntax {
  std::string_view ls_colors_prefix;
  std::string_view ls_colors_suffix;
  std::string_view lscolors_prefix;
  std::string_view lscolors_suffix;
  quote_rule rules[2];
  std::size_t rule_count;
  shell_family family;
  // tcsh reads both variables, and draws ls-F and its lists with the one
  // set last: LSCOLORS goes first, so that LS_COLORS, which holds more,
  // wins.
  bool lscolors_first = false;
};

inline constexpr shell_syntax bourne_syntax = {
    "LS_COLORS='", "';\nexport LS_COLORS;", "LSCOLORS='", "';\nexport LSCOLORS;",
    {{'\'', "'\\''"}, {}}, 1, shell_family::bourne};

// The ";" lets eval join the lines of a command substitution into one. The
// C shell expands ! even inside single quotes, so it stands outside them,
// escaped: its backslash then follows a quote, never a byte that a
// multibyte locale could read together with it.
inline constexpr shell_syntax c_shell_syntax = {
    "setenv LS_COLORS '", "';", "setenv LSCOLORS '", "';",
    {{'\'', "'\\''"}, {'!', "'\\!'"}}, 2, shell_family::c_shell, true};

// Inside fish's single quotes only \ and \' are special.
inline constexpr shell_syntax fish_syntax = {
    "set -gx LS_COLORS '", "';", "set -gx LSCOLORS '", "';",
    {{'\\', "\\\\"}, {'\'', "\\'"}}, 2, shell_family::fish};

// Calls emit for each run of the quoted form of text, as it goes between
// the single quotes: plain runs as they stand, and the replacement of each
// special character.
template <typename Emit>
void quote_text(std::string_view text, const shell_syntax &shell, Emit emit) {
  const char *run = text.data();
  const char *const end = run + text.size();
  const auto find = [end](const char *from, char c) {
    const void *found = from == end ? nullptr
                        : std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found ? static_cast<const char *>(found) : end;
  };
  const quote_rule &first = shell.rules[0];
  const quote_rule &second = shell.rules[shell.rule_count - 1];
  const char *at_first = find(run, first.special);
  const char *at_second = shell.rule_count > 1 ? find(run, second.special) : end;
  while (at_first != end || at_second != end) {
    const bool is_first = at_first < at_second;
    const char *const special = is_first ? at_first : at_second;
    emit(std::string_view(run, static_cast<std::size_t>(special - run)));
    if (is_first) {
      emit(first.replacement);
      at_first = find(special + 1, first.special);
    } else {
      emit(second.replacement);
      at_second = find(special + 1, second.special);
    }
    run = special + 1;
  }
  emit(std::string_view(run, static_cast<std::size_t>(end - run)));
}

// Writes both commands. Returns 0, or the error number of a failed write.
int write_shell_commands(std::FILE *out, const shell_syntax &shell,
                         std::string_view ls_colors, std::string_view lscolors);

// An LS_COLORS text, its LSCOLORS, and the depths (bit i for
// depth_names[i]) they are for.
struct depth_variant {
  std::string_view ls_colors;
  std::string_view lscolors;
  unsigned depths;
};

// Commands that pick the depth when the shell starts, from COLORTERM and
// TERM, and set LS_COLORS to the variant for it; and LSCOLORS, once where
// the variants share it. Every line ends in ";", so that eval may join
// them into one. Returns 0, or the error number of a failed write.
int write_depth_commands(std::FILE *out, const shell_syntax &shell,
                         const depth_variant *variants, std::size_t count);

}  // namespace colors

#endif
