// The LS_COLORS texts that one run prints: one for each depth asked for,
// each once with the depths it is for, and the C shell's without the
// entries that tcsh cannot read.
#ifndef COLORS_VARIANTS_H
#define COLORS_VARIANTS_H

#include <cstddef>
#include <string_view>

#include "colorenv/shell.h"
#include "common/depth.h"
#include "common/text_buffer.h"

namespace colors {

// --depth: one depth, or all of them for the shell to pick from.
struct depth_request {
  bool automatic = false;
  color_depth fixed = color_depth::direct;
};

struct depth_texts {
  text_buffer mapped[depth_count];
  depth_variant variants[depth_count];
  std::size_t count = 0;
  std::size_t longest = 0;  // the length of the longest, or more

  // Makes the texts of ls_colors, which would be total bytes long were
  // none of it only counted. False when memory ran out.
  bool make(std::string_view ls_colors, std::size_t total, const depth_request &asked);

 private:
  void add(std::string_view text, std::size_t depth);
};

// What the C-shell commands leave out of LS_COLORS for tcsh: cl, a key it
// refuses, and ln=target, which its ls-F writes to the terminal as an
// escape sequence (ESC [ t, a window command, then "argetm").
bool is_left_out_for_tcsh(std::string_view key, std::string_view value);

// Appends the LS_COLORS text without those entries to out. False when
// memory ran out.
bool for_tcsh(std::string_view ls_colors, text_buffer &out);

}  // namespace colors

#endif
