// The texts of the depths.
#include "colorenv/variants.h"

namespace colors {

void depth_texts::add(std::string_view text, std::size_t depth) {
  for (std::size_t i = 0; i < count; ++i)
    if (variants[i].ls_colors == text) {
      variants[i].depths |= 1u << depth;
      return;
    }
  variants[count++] = {text, 1u << depth};
  longest = text.size() > longest ? text.size() : longest;
}

bool depth_texts::make(std::string_view ls_colors, std::size_t total, const depth_request &asked) {
  longest = total;
  for (std::size_t depth = 0; depth < depth_count; ++depth) {
    const auto d = static_cast<color_depth>(depth);
    if (!asked.automatic && d != asked.fixed)
      continue;
    if (d == color_depth::direct) {
      add(ls_colors, depth);
      continue;
    }
    map_ls_colors_to_depth(ls_colors, d, mapped[depth]);
    if (mapped[depth].failed())
      return false;
    add(mapped[depth].view(), depth);
  }
  return true;
}

}  // namespace colors
