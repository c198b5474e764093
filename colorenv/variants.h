// The LS_COLORS texts that one run prints: one for each depth asked for,
// each once with the depths it is for.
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

}  // namespace colors

#endif
