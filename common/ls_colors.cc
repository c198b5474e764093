// The parts of an LS_COLORS entry.
#include "common/ls_colors.h"

#include "common/text.h"

namespace colors {

// Cuts one entry at the key that key_of_entry finds; the views it returns point into text, whose
// bytes must outlive them.
ls_colors_entry read_entry(std::string_view text) {
  ls_colors_entry entry;
  entry.text = text;
  entry.key = key_of_entry(text);
  if (entry.key.size() == text.size())
    return entry;
  const char *const after = text.data() + entry.key.size() + 1;
  const char *const end = text.data() + text.size();
  entry.has_equals = true;
  const char *value = after;
  while (value != end && is_space(*value))
    ++value;
  const char *value_end = value;
  while (value_end != end && !is_space(*value_end))
    ++value_end;
  entry.value = std::string_view(value, static_cast<std::size_t>(value_end - value));
  // Both "di= 34" and "di=34 " give the value "34" and set this; "di=" leaves it false.
  entry.white_space = value != after || value_end != end;
  return entry;
}

}  // namespace colors
