// The two conversions of colorconv: an LS_COLORS text into the LSCOLORS
// text that colours the same eleven kinds of file, and back.
#ifndef COLORS_CONVERT_H
#define COLORS_CONVERT_H

#include <cstddef>
#include <string_view>

#include "colors.h"

namespace colors {

// The longest entry lscolors_to_ls_colors writes: "xx=01;04;3-225;4-225:".
inline constexpr std::size_t longest_entry = 21;

// The LS_COLORS text of an LSCOLORS value: at most one entry a position, so
// it never needs more room than this.
struct ls_colors_entries {
  char text[slot_count * longest_entry];
  std::size_t size = 0;

  std::string_view view() const { return {text, size}; }
};

lscolors_text ls_colors_to_lscolors(std::string_view ls_colors,
                                    extended_colors extended = extended_colors::ignored);
ls_colors_entries lscolors_to_ls_colors(std::string_view lscolors);

}  // namespace colors

#endif
