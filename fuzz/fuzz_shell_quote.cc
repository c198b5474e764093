// shell_quote on any text: the quoted word, read back by the shell's rules
// for single quotes, is the original byte for byte.
#include <string>

#include "properties.h"

namespace {

// Reads 'quoted' as a shell does: literal inside single quotes, a
// backslash escaping the next character outside them. The C shell also
// takes \! inside the quotes as a literal !, and any other ! as history.
std::string read_back(std::string_view word, bool c_shell) {
  std::string text;
  bool quoted = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == '\'') {
      quoted = !quoted;
    } else if (!quoted && c == '\\') {
      fuzz::require(++i < word.size(), "a backslash escapes something");
      text += word[i];
    } else if (c_shell && c == '\\' && i + 1 < word.size() && word[i + 1] == '!') {
      text += word[++i];
    } else {
      fuzz::require(quoted, "nothing stands outside the quotes unescaped");
      fuzz::require(!c_shell || c != '!', "the C shell sees no bare !");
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
                          false) == text,
                "a Bourne shell reads the original back");
  fuzz::require(read_back("'" + shell_quote(text, colors::c_shell_syntax) + "'",
                          true) == text,
                "a C shell reads the original back");
  return 0;
}
