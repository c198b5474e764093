// --show: both variables drawn side by side in the terminal, as GNU ls and
// BSD ls would draw them, for a person to see what a value sets and what a
// conversion keeps and loses. Whatever the values hold, the only escape
// sequences written are SGR, and the only other bytes printable ASCII and
// line ends.
#ifndef COLORS_SHOW_H
#define COLORS_SHOW_H

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "common/lscolors.h"
#include "common/model.h"

namespace colors {

struct shown_values {
  std::string_view ls_colors;
  bool ls_colors_set = true;  // false: GNU ls uses colours of its own
  std::string_view lscolors;  // a short one is read as BSD ls reads it
  bool lscolors_set = true;   // false: BSD ls uses its own letters
  bsd_ls ls = platform_bsd_ls;  // the BSD ls drawn
  extended_colors extended = extended_colors::ignored;
  // With a depth: ls_colors as it was before its colours were mapped to
  // it; the rows whose colours changed are marked.
  std::string_view before_depth = {};
  // GNU ls reads no colour at all from ls_colors, for an entry it cannot
  // read.
  bool refused_by_gnu_ls = false;
  // before_depth is also before the colours were moved to read on the
  // terminal's background.
  bool for_background = false;
};

// Writes the eleven kinds of file, each with its LS_COLORS entry and its
// LSCOLORS pair drawn, marked where the two differ (and for macOS's ls its
// dataless file, which LS_COLORS has no key for), and then the other
// LS_COLORS entries in their colours, packed in columns; no line is wider
// than width. Returns 0 or the error number of a failed write.
int write_show(std::FILE *out, const shown_values &values, std::size_t width);

}  // namespace colors

#endif
