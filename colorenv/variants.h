// The LS_COLORS and LSCOLORS texts that one run prints: one pair for each
// depth asked for, each once with the depths it is for.
#ifndef COLORS_VARIANTS_H
#define COLORS_VARIANTS_H

#include <cstddef>
#include <string_view>

#include "colorenv/shell.h"
#include "common/depth.h"
#include "common/lscolors.h"
#include "common/model.h"
#include "common/text_buffer.h"

namespace colors {

// --depth: one depth, or all of them for the shell to pick from.
struct depth_request {
  bool automatic = false;
  color_depth fixed = color_depth::direct;
};

// The LSCOLORS of a depth's LS_COLORS: at 16 and 8, the letters of the
// colours it maps to, so that BSD ls draws what GNU ls draws (a bright
// colour in front as upper case, one behind as its plain letter); at 24bit
// and 256, lscolors as it is.
lscolors_text lscolors_at_depth(std::string_view mapped, color_depth depth,
                                const lscolors_text &lscolors, bsd_ls ls);

struct depth_texts {
  text_buffer mapped[depth_count];
  lscolors_text letters[depth_count];
  depth_variant variants[depth_count];
  std::size_t count = 0;
  std::size_t longest = 0;  // the length of the longest, or more

  // Makes the texts of ls_colors, which would be total bytes long were
  // none of it only counted, and of lscolors. False when memory ran out.
  bool make(std::string_view ls_colors, std::size_t total, const lscolors_text &lscolors,
            bsd_ls ls, const depth_request &asked, const background *bg = nullptr);

 private:
  void add(std::string_view text, std::size_t depth);
};

}  // namespace colors

#endif
