// The walker over LS_COLORS entries.
#include "common/ls_colors.h"

#include <cstring>

#include "common/text.h"

namespace colors {

bool next_ls_colors_entry(std::string_view &rest, ls_colors_entry &entry) {
  for (;;) {
    if (rest.empty())
      return false;
    const char *const begin = rest.data();
    const void *colon = std::memchr(begin, ':', rest.size());
    const std::size_t size =
        colon != nullptr ? static_cast<std::size_t>(static_cast<const char *>(colon) - begin)
                         : rest.size();
    rest.remove_prefix(colon != nullptr ? size + 1 : size);
    if (size == 0)
      continue;
    entry = ls_colors_entry{};
    entry.text = std::string_view(begin, size);
    const void *equals = std::memchr(begin, '=', size);
    if (equals == nullptr) {
      entry.key = entry.text;
      return true;
    }
    const char *const after = static_cast<const char *>(equals) + 1;
    const char *const end = begin + size;
    entry.key = std::string_view(begin, static_cast<std::size_t>(after - 1 - begin));
    entry.has_equals = true;
    const char *value = after;
    while (value != end && is_space(*value))
      ++value;
    const char *value_end = value;
    while (value_end != end && !is_space(*value_end))
      ++value_end;
    entry.value = std::string_view(value, static_cast<std::size_t>(value_end - value));
    entry.white_space = value != after || value_end != end;
    return true;
  }
}

}  // namespace colors
