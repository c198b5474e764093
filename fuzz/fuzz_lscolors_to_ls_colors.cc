// LSCOLORS values, any text: either refused at a byte that BSD ls would not
// read, or converted into an entry for every position and st, of keys,
// digits and punctuation only, which converts back to the letters read;
// read as macOS's ls reads them, back to letters that it draws alike.
#include <string>

#include "fuzz/properties.h"

namespace {

bool written_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ';' || c == '=' || c == ':';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  const std::string_view input = fuzz::as_text(data, size);
  const colors::lscolors_reading reading = colors::read_lscolors(input);
  if (reading.bad_position != 0) {
    fuzz::require(reading.bad_position <= input.size() + 1 && reading.bad_position <= colors::lscolors_places,
                  "the refused byte is in the value");
    fuzz::require(!fuzz::is_designator(reading.bad_byte) &&
                      !(reading.bad_byte >= '0' && reading.bad_byte <= '7'),
                  "only a byte that is no letter is refused");
    return 0;
  }
  fuzz::require_lscolors(reading.letters.view());
  const std::string ls_colors(colors::lscolors_to_ls_colors(reading.letters).view());
  fuzz::require_ls_colors(ls_colors);
  fuzz::require(std::count(ls_colors.begin(), ls_colors.end(), ':') == 12,
                "every position has an entry, and st");
  for (const char c : ls_colors)
    fuzz::require(written_byte(c), "only keys, digits, ';', '=' and ':' are written");
  fuzz::require(colors::ls_colors_to_lscolors(ls_colors).view() == reading.letters.view(),
                "the letters survive the round trip");
  const std::string for_macos(
      colors::lscolors_to_ls_colors(reading.letters, colors::bsd_ls::macos).view());
  colors::lscolors_notes notes;
  const colors::lscolors_text back = colors::ls_colors_to_lscolors(
      for_macos, colors::extended_colors::ignored, &notes, colors::bsd_ls::macos);
  for (std::size_t i = 0; i < colors::slot_count; ++i) {
    const colors::color_pair read{reading.letters.letters[2 * i], reading.letters.letters[2 * i + 1]};
    const colors::color_pair again{back.letters[2 * i], back.letters[2 * i + 1]};
    fuzz::require(colors::look_of_pair(read, colors::bsd_ls::macos) ==
                      colors::look_of_pair(again, colors::bsd_ls::macos),
                  "macOS's ls draws the round trip as it drew the letters");
  }
  fuzz::require(notes.unshown == 0, "what macOS's ls draws, it can draw again");
  return 0;
}
