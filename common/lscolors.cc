// The one reader of LSCOLORS letters.
#include "common/lscolors.h"

namespace colors {
namespace {

// The letter that BSD ls reads from c, or 0 when it reads none.
char letter_of(char c, bool &digit) {
  digit = c >= '0' && c <= '7';
  if (digit)
    return static_cast<char>(c - '0' + 'a');
  const bool letter = (c >= 'a' && c <= 'h') || (c >= 'A' && c <= 'H') || c == 'x' || c == 'X';
  return letter ? c : '\0';
}

}  // namespace

lscolors_reading read_lscolors(std::string_view value) {
  lscolors_reading reading;
  const std::size_t used = value.size() < 2 * slot_count ? value.size() : 2 * slot_count;
  reading.extra = value.size() - used;
  for (std::size_t i = 0; i < 2 * slot_count; ++i)
    reading.given[i] = bsd_default_lscolors[i];
  for (std::size_t i = 0; i < used; ++i)  // cppcheck-suppress knownConditionTrueFalse
    reading.given[i] = value[i];
  // BSD ls reads the end of an odd value as the last background, and shows
  // no colour for it.
  if (used % 2 == 1) {
    reading.given[used] = 'x';
    reading.half_pair = true;
  }
  for (std::size_t i = 0; i < 2 * slot_count; ++i) {
    bool digit = false;
    const char letter = letter_of(reading.given[i], digit);
    reading.digits = reading.digits || digit;
    reading.letters.letters[i] = letter != '\0' ? letter : 'x';
    if (letter != '\0')
      continue;
    reading.invalid |= std::uint32_t{1} << i;
    if (reading.bad_position == 0) {
      reading.bad_position = i + 1;
      reading.bad_byte = reading.given[i];
    }
  }
  return reading;
}

}  // namespace colors
