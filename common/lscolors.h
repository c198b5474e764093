// Reading an LSCOLORS value as BSD ls reads it: the letters a-h, A-H, x and
// X, the digits 0-7 of the older form for a-h, BSD ls's own letters for the
// positions a short value does not reach, and the default colour for a
// byte that is none of these.
#ifndef COLORS_LSCOLORS_H
#define COLORS_LSCOLORS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/model.h"

namespace colors {

// A value is good when bad_position is 0.
struct lscolors_reading {
  lscolors_text letters;         // as BSD ls reads them; x for a byte that is no letter
  char given[2 * slot_count];    // the bytes of the value, and the padding
  std::uint32_t invalid = 0;     // bit i: the byte at place i is no letter
  std::size_t bad_position = 0;  // the first byte that is no letter, from 1
  char bad_byte = 0;
  bool digits = false;           // some letters were given as digits
  std::size_t extra = 0;         // letters past the 22nd, left out
  bool half_pair = false;        // an odd length: the last background is x

  bool is_invalid(std::size_t place) const { return (invalid >> place & 1) != 0; }
};

lscolors_reading read_lscolors(std::string_view value);

}  // namespace colors

#endif
