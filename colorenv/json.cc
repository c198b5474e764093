// The JSON output of colorenv.
#include "colorenv/json.h"

#include <cerrno>

#include "common/cli.h"

namespace colors {

// Writes the two values as JSON and checks beforehand that a text can go into it. bad_utf8 walks
// the text a character at a time, taking the length from the lead byte. write_json does not call
// it, so the caller must check both texts first; write_string then copies bytes from 0x80 up
// unchanged.
std::size_t bad_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3
                               : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (length == 0 || i + length > text.size())
      return i;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    // The second byte's range narrows after four lead bytes: e0 and f0 to bar overlong forms, ed
    // surrogates, and f4 what lies past U+10FFFF.
    const unsigned char low = c == 0xe0 ? 0xa0 : c == 0xf0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xed ? 0x9f : c == 0xf4 ? 0x8f : 0xbf;
    if (second < low || second > high)
      return i;
    for (std::size_t k = 2; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
        return i;
    i += length;
  }
  return std::string_view::npos;
}

namespace {

// A JSON string: '"' and '\' escaped, bytes below 0x20 as \u00XX, and
// everything else, '/' and UTF-8 included, as it is.
bool write_string(std::FILE *out, std::string_view text) {
  bool ok = std::fputc('"', out) != EOF;
  std::size_t run = 0;
  // Goes one step past the end so that the last run of plain bytes is written too.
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
  // Cleared so that an older error is not taken for this write's.
  errno = 0;
  const bool ok = std::fputs("{\"LS_COLORS\":", out) != EOF && write_string(out, ls_colors) &&
                  std::fputs(",\"LSCOLORS\":", out) != EOF && write_string(out, lscolors) &&
                  std::fputs("}\n", out) != EOF;
  // Called even after a failed write, and its error is the one returned first.
  const int flushed = finish_output(out);
  if (flushed != 0)
    return flushed;
  return ok ? 0 : (errno != 0 ? errno : EIO);
}

}  // namespace colors
