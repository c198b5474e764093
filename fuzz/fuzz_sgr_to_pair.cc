// sgr_to_pair on any attribute list: always two designators, and the same
// pair as the conversion reads from an entry holding that list; the nearest
// colours change nothing where the list holds none of the colours they map.
// Mapped down to any depth, a list maps to itself again.
#include <algorithm>
#include <string>

#include "common/background.h"
#include "common/depth.h"
#include "fuzz/properties.h"

namespace {

// Whether a token reads, by the decoder's number rules, as 38, 48 or one of
// the bright colours 90-107.
bool has_extended_token(std::string_view value) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(value.find(';', start), value.size());
    std::string_view token = value.substr(start, end - start);
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
      negative = token[0] == '-';
      token.remove_prefix(1);
    }
    unsigned long n = 0;
    bool number = !token.empty();
    for (const char c : token) {
      number = number && c >= '0' && c <= '9';
      n = n > 100000 ? n : n * 10 + static_cast<unsigned>(c - '0');
    }
    if (number && !negative && (n == 38 || n == 48 || (n >= 90 && n <= 107)))
      return true;
    if (end == value.size())
      return false;
    start = end + 1;
  }
}

}  // namespace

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
  const colors::color_pair nearest =
      colors::sgr_to_pair(value, colors::extended_colors::nearest);
  fuzz::require(fuzz::is_designator(nearest.fg) && fuzz::is_designator(nearest.bg),
                "a nearest pair holds two designators");
  if (!has_extended_token(value))
    fuzz::require(nearest.fg == pair.fg && nearest.bg == pair.bg,
                  "without extended colours -n changes nothing");
  for (const auto depth : {colors::color_depth::indexed, colors::color_depth::sixteen,
                           colors::color_depth::eight}) {
    colors::text_buffer once, twice;
    colors::map_value_to_depth(value, depth, once);
    fuzz::require(!colors::map_value_to_depth(once.view(), depth, twice) &&
                      twice.view() == once.view(),
                  "a list mapped to a depth is within it");
  }
  // Moved to read on a background, a list reads there: moving it again
  // changes nothing.
  for (const auto depth : {colors::color_depth::direct, colors::color_depth::indexed,
                           colors::color_depth::sixteen, colors::color_depth::eight})
    for (const colors::background &bg : {colors::dark_background, colors::light_background}) {
      colors::text_buffer once, twice;
      colors::map_value_to_depth(value, depth, once, &bg);
      colors::map_value_to_depth(once.view(), depth, twice, &bg);
      fuzz::require(twice.view() == once.view(), "a list moved to read on a background reads there");
    }
  return 0;
}
