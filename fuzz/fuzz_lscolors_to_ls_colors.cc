// LSCOLORS values, any text: either refused at a byte that BSD ls would not
// read, or converted into an entry for every position, of keys, digits and
// punctuation only, which converts back to the letters read.
#include <string>

#include "properties.h"

namespace {

bool written_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ';' || c == '=' || c == ':';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  const std::string_view input = fuzz::as_text(data, size);
  const colors::lscolors_reading reading = colors::read_lscolors(input);
  if (reading.bad_position != 0) {
    fuzz::require(reading.bad_position <= input.size() + 1 && reading.bad_position <= 22,
                  "the refused byte is in the value");
    fuzz::require(!fuzz::is_designator(reading.bad_byte) &&
                      !(reading.bad_byte >= '0' && reading.bad_byte <= '7'),
                  "only a byte that is no letter is refused");
    return 0;
  }
  fuzz::require_lscolors(reading.letters.view());
  const std::string ls_colors(colors::lscolors_to_ls_colors(reading.letters).view());
  fuzz::require_ls_colors(ls_colors);
  fuzz::require(std::count(ls_colors.begin(), ls_colors.end(), ':') == 11,
                "every position has an entry");
  for (const char c : ls_colors)
    fuzz::require(written_byte(c), "only keys, digits, ';', '=' and ':' are written");
  fuzz::require(colors::ls_colors_to_lscolors(ls_colors).view() == reading.letters.view(),
                "the letters survive the round trip");
  return 0;
}
