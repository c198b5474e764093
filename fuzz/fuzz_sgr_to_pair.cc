// sgr_to_pair on any attribute list: always two designators, and the same
// pair as the conversion reads from an entry holding that list.
#include <string>

#include "properties.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  const std::string_view value = fuzz::as_text(data, size);
  const colors::color_pair pair = colors::sgr_to_pair(value);
  fuzz::require(fuzz::is_designator(pair.fg) && fuzz::is_designator(pair.bg),
                "a pair holds two designators");
  bool plain = true;
  for (const char c : value)
    plain = plain && c != ':' && !colors::is_space(c);
  if (plain) {
    const std::string lscolors(
        colors::ls_colors_to_lscolors("ln=" + std::string(value)).view());
    fuzz::require(lscolors[2] == pair.fg && lscolors[3] == pair.bg,
                  "an entry decodes as its attribute list does");
  }
  return 0;
}
