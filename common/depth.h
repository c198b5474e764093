// Colour depths: the colours of an LS_COLORS value mapped down to what a
// terminal of 24-bit, 256, 16 or 8 colours shows, everything else in the
// value kept byte for byte.
#ifndef COLORS_DEPTH_H
#define COLORS_DEPTH_H

#include <cstddef>
#include <string_view>

#include "common/short_text.h"
#include "common/text_buffer.h"

namespace colors {

struct background;

enum class color_depth : unsigned char { direct, indexed, sixteen, eight };

inline constexpr std::size_t depth_count = 4;

// The depths as --depth names them, deepest first.
inline constexpr short_text<6> depth_names[depth_count] = {"24bit", "256", "16", "8"};

// The names as the words of a text: lead, then "24bit, 256, 16 or 8", or
// with last after them ("24bit, 256, 16, 8 or auto").
template <std::size_t capacity>
constexpr short_text<capacity> depth_name_list(std::string_view lead, std::string_view last = {}) {
  short_text<capacity> text;
  const auto add = [&text](std::string_view words) {
    for (const char c : words)
      text.bytes[text.length++] = c;
  };
  add(lead);
  const std::size_t count = depth_count + (last.empty() ? 0 : 1);
  for (std::size_t i = 0; i < count; ++i) {
    add(i == 0 ? "" : i + 1 == count ? " or " : ", ");
    add(i < depth_count ? depth_names[i].view() : last);
  }
  return text;
}

// Whether name is one of depth_names, and which.
bool depth_of_name(std::string_view name, color_depth &depth);

// Appends an attribute list, its colours mapped down to depth, to out:
// 24-bit colours to the nearest of xterm's 16-255 at 256, every colour to
// the nearest of the 16 at 16, and at 8 a bright colour to its plain one,
// made bold in front. A colour within the depth is kept as written. Where
// different colours in front and behind would become one, the side that
// was mapped takes its next nearest. Returns whether anything changed.
// With a background, each front colour with no background of its own
// that would not read on it (a contrast under 3:1) is moved in lightness
// until it does, at any depth; 0-15 stay, as the terminal themes them.
bool map_value_to_depth(std::string_view value, color_depth depth, text_buffer &out,
                        const background *bg = nullptr);

// The same for every entry of an LS_COLORS text whose value is an
// attribute list (not the codes lc, rc, ec and cl, nor ln=target).
bool map_ls_colors_to_depth(std::string_view ls_colors, color_depth depth, text_buffer &out,
                            const background *bg = nullptr);

}  // namespace colors

#endif
