// The quoting of colorenv's results, for each shell's single quotes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "colorenv/shell.h"

namespace {

// The text arrives in pieces, joined here. The enclosing quotes are not part of it, so empty text
// gives an empty result.
std::string shell_quote(const std::string &text, const colors::shell_syntax &shell) {
  std::string quoted;
  colors::quote_text(text, shell, [&](std::string_view piece) { quoted += piece; });
  return quoted;
}

TEST(ShellQuote, ReplacesOnlyWhatEndsTheQuotes) {
  const std::string hostile = "a'b\"c$d`e\\f!g;h&i|j*k~l$(m)";
  EXPECT_EQ(shell_quote(hostile, colors::bourne_syntax),
            "a'\\''b\"c$d`e\\f!g;h&i|j*k~l$(m)");
  // History expands ! even inside the C shell's single quotes, so f!g becomes f'\!'g, with the !
  // outside them.
  EXPECT_EQ(shell_quote(hostile, colors::c_shell_syntax),
            "a'\\''b\"c$d`e\\f'\\!'g;h&i|j*k~l$(m)");
  EXPECT_EQ(shell_quote(hostile, colors::fish_syntax),
            "a\\'b\"c$d`e\\\\f!g;h&i|j*k~l$(m)");
  // Fish escapes inside the quotes: four characters become eight.
  EXPECT_EQ(shell_quote("\\'\\\\", colors::fish_syntax), "\\\\\\'\\\\\\\\");
  EXPECT_EQ(shell_quote("''", colors::bourne_syntax), "'\\'''\\''");
  EXPECT_EQ(shell_quote("", colors::bourne_syntax), "");
}

}  // namespace
