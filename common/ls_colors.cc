// The parts of an LS_COLORS entry.
#include "common/ls_colors.h"

#include "common/text.h"

namespace colors {

ls_colors_entry read_entry(std::string_view text) {
  ls_colors_entry entry;
  entry.text = text;
  const char *const begin = text.data();
  const void *equals = std::memchr(begin, '=', text.size());
  if (equals == nullptr) {
    entry.key = text;
    return entry;
  }
  const char *const after = static_cast<const char *>(equals) + 1;
  const char *const end = begin + text.size();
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
  return entry;
}

}  // namespace colors
