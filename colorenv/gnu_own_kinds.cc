// The permission kinds' own colours, written where a database is silent.
#include "colorenv/gnu_own_kinds.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "common/gnu_own_colors.h"

namespace colors {

// Fills in the colours of permission kinds that the text leaves unset, in two steps.
// ask_permission_kinds writes the keys in table order, the caller has them answered, and
// add_gnu_own_kinds walks the same table, matching answers by position.
void ask_permission_kinds(key_question (&kinds)[permission_kind_count]) {
  std::size_t count = 0;
  for (const gnu_own_color &own : gnu_own_colors)
    if (own.permission)
      kinds[count++].key = own.key;
}

std::size_t add_gnu_own_kinds(text_buffer &ls_colors, lscolors_text &lscolors,
                              const key_question (&kinds)[permission_kind_count]) {
  if (ls_colors.view().empty())
    return 0;
  std::size_t added = 0, asked = 0;
  for (const gnu_own_color &own : gnu_own_colors) {
    // asked moves on only for permission rows, which keeps it in step with the questions.
    if (!own.permission || kinds[asked++].held)
      continue;
    // The two extra bytes are '=' and ':'. A two-byte key with a five-byte value takes 9.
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
