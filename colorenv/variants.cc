// The texts of the depths, and the C shell's.
#include "colorenv/variants.h"

#include <cstring>

#include "common/ls_colors.h"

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

bool is_left_out_for_tcsh(std::string_view key, std::string_view value) {
  return key == "cl" || (key == "ln" && value == "target");
}

bool for_tcsh(std::string_view ls_colors, text_buffer &out) {
  ls_colors_entry entry;
  while (next_ls_colors_entry(ls_colors, entry)) {
    if (is_left_out_for_tcsh(entry.key, entry.value))
      continue;
    char *p = out.reserve(entry.text.size() + 1);
    if (p == nullptr)
      return false;
    std::memcpy(p, entry.text.data(), entry.text.size());
    p[entry.text.size()] = ':';
    out.commit(entry.text.size() + 1);
  }
  return true;
}

}  // namespace colors
