// The two conversions of colorconv: an LS_COLORS text into the LSCOLORS
// text that colours the same eleven kinds of file, and back.
#ifndef COLORS_CONVERT_H
#define COLORS_CONVERT_H

#include <cstddef>
#include <string_view>

#include "common/lscolors.h"
#include "common/model.h"

namespace colors {

// The longest entry lscolors_to_ls_colors writes: "xx=01;04;37;47:".
inline constexpr std::size_t longest_entry = 15;

// The LS_COLORS text of an LSCOLORS value: at most one entry a position,
// and st, so it never needs more room than this.
struct ls_colors_entries {
  char text[(slot_count + 1) * longest_entry];
  std::size_t size = 0;

  std::string_view view() const { return {text, size}; }
};

// What a conversion to LSCOLORS could not carry over.
struct lscolors_notes {
  std::size_t kinds_given = 0;   // positions that an entry of the value sets
  std::size_t colors_lost = 0;   // positions whose colour has no letter
  std::size_t unshown = 0;       // positions whose look the chosen ls cannot draw
  // The entries that set them, the last of each key, in the order of the
  // positions.
  std::string_view entries[slot_count];
  // The entries for which GNU ls reads no colour at all, in order: the
  // first of them, and how many there are.
  static constexpr std::size_t refused_kept = 20;
  std::string_view refused[refused_kept];
  std::size_t refused_count = 0;
};

// The letters with which ls draws the value's eleven kinds.
lscolors_text ls_colors_to_lscolors(std::string_view ls_colors,
                                    extended_colors extended = extended_colors::ignored,
                                    lscolors_notes *notes = nullptr,
                                    bsd_ls ls = bsd_ls::freebsd);

// The entries that make GNU ls draw what ls draws. Every position gets an
// entry: xx as the default colours, 39;49, since a key that LS_COLORS
// leaves out takes GNU ls's own colour. BSD ls draws a sticky directory
// that others cannot write as a directory, so st takes di's colours.
ls_colors_entries lscolors_to_ls_colors(const lscolors_text &lscolors,
                                        bsd_ls ls = bsd_ls::freebsd);

// The key that BSD ls draws with the directory's pair.
inline constexpr std::string_view sticky_key = "st";

}  // namespace colors

#endif
