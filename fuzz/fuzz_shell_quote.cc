// shell_quote on any text: the quoted word, read back by the shell's rules
// for single quotes, is the original byte for byte.
#include <string>

#include "fuzz/properties.h"

namespace {

enum class reader { bourne, c_shell, fish };

// Reads 'quoted' as the shell does: literal inside single quotes, a
// backslash escaping the next character outside them. The C shell sees any
// ! as history, so none may stand inside the quotes, and an escaped one
// must follow a quote, never a byte a multibyte locale could join with the
// backslash. Inside fish's quotes \\ and \' stand for \ and '.
std::string read_back(std::string_view word, reader shell) {
  std::string text;
  bool quoted = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (shell == reader::fish && quoted && c == '\\' && i + 1 < word.size() &&
        (word[i + 1] == '\\' || word[i + 1] == '\'')) {
      text += word[++i];
    } else if (c == '\'') {
      quoted = !quoted;
    } else if (!quoted && c == '\\') {
      fuzz::require(++i < word.size(), "a backslash escapes something");
      fuzz::require(shell != reader::c_shell || word[i - 2] == '\'',
                    "the C shell's backslash follows a quote");
      text += word[i];
    } else {
      fuzz::require(quoted, "nothing stands outside the quotes unescaped");
      fuzz::require(shell != reader::c_shell || c != '!', "the C shell sees no bare !");
      fuzz::require(shell != reader::fish || c != '\\', "fish sees no lone backslash");
      text += c;
    }
  }
  fuzz::require(!quoted, "the quotes are closed");
  return text;
}

std::string shell_quote(std::string_view text, const colors::shell_syntax &shell) {
  std::string quoted;
  colors::quote_text(text, shell, [&](std::string_view piece) { quoted += piece; });
  return quoted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  fuzz::require(read_back("'" + shell_quote(text, colors::bourne_syntax) + "'",
                          reader::bourne) == text,
                "a Bourne shell reads the original back");
  fuzz::require(read_back("'" + shell_quote(text, colors::c_shell_syntax) + "'",
                          reader::c_shell) == text,
                "a C shell reads the original back");
  fuzz::require(read_back("'" + shell_quote(text, colors::fish_syntax) + "'", reader::fish) ==
                    text,
                "fish reads the original back");
  return 0;
}
