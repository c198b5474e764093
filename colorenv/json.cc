// The JSON output of colorenv.
#include "json.h"

#include <cerrno>

#include "colors.h"

namespace colors {
namespace {

// A JSON string: '"' and '\' escaped, bytes below 0x20 as \u00XX, and
// everything else, '/' and UTF-8 included, as it is.
bool write_string(std::FILE *out, std::string_view text) {
  bool ok = std::fputc('"', out) != EOF;
  std::size_t run = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const auto c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    const bool special = i < text.size() && (c == '"' || c == '\\' || c < 0x20);
    if (i < text.size() && !special)
      continue;
    ok = ok && write_text(out, std::string_view(text.data() + run, i - run));
    if (special)
      ok = ok && (c < 0x20 ? std::fprintf(out, "\\u%04x", c) > 0
                           : std::fputc('\\', out) != EOF && std::fputc(c, out) != EOF);
    run = i + 1;
  }
  return ok && std::fputc('"', out) != EOF;
}

}  // namespace

int write_json(std::FILE *out, std::string_view ls_colors, std::string_view lscolors) {
  errno = 0;
  const bool ok = std::fputs("{\"LS_COLORS\":", out) != EOF && write_string(out, ls_colors) &&
                  std::fputs(",\"LSCOLORS\":", out) != EOF && write_string(out, lscolors) &&
                  std::fputs("}\n", out) != EOF;
  const int flushed = finish_output(out);
  if (flushed != 0)
    return flushed;
  return ok ? 0 : (errno != 0 ? errno : EIO);
}

}  // namespace colors
