// The permission kinds' own colours, written where a database is silent.
#include "colorenv/gnu_own_kinds.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "common/gnu_own_colors.h"
#include "common/ls_colors.h"

namespace colors {

std::size_t add_gnu_own_kinds(text_buffer &ls_colors, lscolors_text &lscolors) {
  if (ls_colors.view().empty())
    return 0;
  bool given[std::size(gnu_own_colors)] = {};
  std::string_view rest = ls_colors.view();
  ls_colors_entry entry;
  while (next_ls_colors_entry(rest, entry))
    for (std::size_t i = 0; i < std::size(gnu_own_colors); ++i)
      given[i] = given[i] || (entry.has_equals && gnu_own_colors[i].key == entry.key);
  std::size_t added = 0;
  for (std::size_t i = 0; i < std::size(gnu_own_colors); ++i) {
    const gnu_own_color &own = gnu_own_colors[i];
    if (!own.permission || given[i])
      continue;
    const std::size_t size = own.key.size() + own.value.size() + 2;
    char *p = ls_colors.reserve(size);
    if (p == nullptr)
      return added;
    std::memcpy(p, own.key.data(), own.key.size());
    p[own.key.size()] = '=';
    std::memcpy(p + own.key.size() + 1, own.value.data(), own.value.size());
    p[size - 1] = ':';
    ls_colors.commit(size);
    added += size;
    const int slot = slot_of_key(own.key);
    if (slot >= 0)
      lscolors.set(static_cast<std::size_t>(slot), sgr_to_pair(own.value));
  }
  return added;
}

}  // namespace colors
