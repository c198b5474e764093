// The LS_COLORS texts that one run prints: one for each depth asked for,
// each once with the depths it is for, and the C shell's without the key
// that tcsh does not know.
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

// Appends the LS_COLORS text without its cl entries to out, for tcsh,
// which refuses the key. False when memory ran out.
bool without_cl(std::string_view ls_colors, text_buffer &out);

}  // namespace colors

#endif
