// The texts of the depths.
#include "colorenv/variants.h"

#include "common/ls_colors.h"

namespace colors {

// Makes the pairs of texts that one run prints. make maps LS_COLORS to each requested depth,
// lscolors_at_depth derives the letters, and add merges equal pairs by setting another depth bit.
// The variants hold views, so the caller's text and the object's own buffers must outlive their
// use.
lscolors_text lscolors_at_depth(std::string_view mapped, color_depth depth,
                                const lscolors_text &lscolors, bsd_ls ls) {
  lscolors_text letters = lscolors;
  if (depth != color_depth::sixteen && depth != color_depth::eight)
    return letters;
  const position_entries last = last_entry_of_positions(mapped);
  // A slot with no entry in mapped keeps the letters passed in.
  for (std::size_t slot = 0; slot < slot_count; ++slot)
    if (!last.text[slot].empty())
      letters.set(slot, pair_for_bsd_ls(sgr_to_pair(read_entry(last.text[slot]).value,
                                                    extended_colors::nearest),
                                        ls));
  return letters;
}

void depth_texts::add(std::string_view text, std::size_t depth) {
  const std::string_view lscolors = letters[depth].view();
  for (std::size_t i = 0; i < count; ++i)
    if (variants[i].ls_colors == text && variants[i].lscolors == lscolors) {
      variants[i].depths |= 1u << depth;
      return;
    }
  // Within one make call each depth adds at most one variant, so depth_count places are enough.
  variants[count++] = {text, lscolors, 1u << depth};
  longest = text.size() > longest ? text.size() : longest;
}

bool depth_texts::make(std::string_view ls_colors, std::size_t total,
                       const lscolors_text &lscolors, bsd_ls ls, const depth_request &asked,
                       const background *bg) {
  longest = total;
  for (std::size_t depth = 0; depth < depth_count; ++depth) {
    const auto d = static_cast<color_depth>(depth);
    if (!asked.automatic && d != asked.fixed)
      continue;
    // With no background given, the text is used as it stands, without a copy in mapped.
    if (d == color_depth::direct && bg == nullptr) {
      letters[depth] = lscolors;
      add(ls_colors, depth);
      continue;
    }
    map_ls_colors_to_depth(ls_colors, d, mapped[depth], bg);
    if (mapped[depth].failed())
      return false;
    letters[depth] = lscolors_at_depth(mapped[depth].view(), d, lscolors, ls);
    add(mapped[depth].view(), depth);
  }
  return true;
}

}  // namespace colors
