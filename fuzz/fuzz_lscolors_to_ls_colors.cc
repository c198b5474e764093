// lscolors_to_ls_colors on any text: entries of keys, digits and
// punctuation only, and for designators the round trip gives the input.
#include <string>

#include "properties.h"

namespace {

bool written_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == ';' ||
         c == '=' || c == ':';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  const std::string_view input = fuzz::as_text(data, size);
  const std::string ls_colors(colors::lscolors_to_ls_colors(input).view());
  fuzz::require_ls_colors(ls_colors);
  for (const char c : ls_colors)
    fuzz::require(written_byte(c), "only keys, digits, '-', ';', '=' and ':' are written");

  std::string padded(input.substr(0, 22));
  padded.resize(22, 'x');
  if (fuzz::all_designators(padded))
    fuzz::require(colors::ls_colors_to_lscolors(ls_colors).view() == padded,
                  "designators survive the round trip");
  return 0;
}
