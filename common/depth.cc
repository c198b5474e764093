// Mapping colours down to a depth.
#include "common/depth.h"

#include <cstring>

#include "common/attribute_list.h"
#include "common/keywords.h"
#include "common/ls_colors.h"
#include "common/model.h"
#include "common/nearest.h"

namespace colors {
namespace {

// A colour of the list: the tokens that give it, and the colour they give.
struct color_ref {
  std::string_view text;  // of its tokens; null for none
  bool foreground = true;
  given_color given;
  bool plain = false;   // 30-37 or 40-47, within every depth
  bool bright = false;  // 90-97 or 100-107, within 16 colours

  explicit color_ref(const attribute &a = {})
      : text(a.text), foreground(a.foreground), given(a.given),
        plain(a.form == attribute::plain), bright(a.form == attribute::bright) {}
  bool direct() const { return given.kind == given_color::direct; }
  bool present() const { return text.data() != nullptr; }
};

// What a colour becomes at a depth.
struct mapped_color {
  std::string_view kept;  // the colour as written, where the depth shows it
  char text[24];
  std::size_t size = 0;
  int identity = -1;  // the colour a terminal of the depth shows, to compare sides
  bool changed = false;    // in its text
  bool recolored = false;  // to another colour than the one given
};

bool within(const color_ref &c, color_depth depth) {
  switch (depth) {
  case color_depth::direct: return true;
  case color_depth::indexed: return !c.direct();
  case color_depth::sixteen: return c.plain || c.bright;
  case color_depth::eight: return c.plain;
  }
  return true;
}

// The colour shown by a palette entry at a depth, on its side.
int identity_of(unsigned index, bool foreground, color_depth depth) {
  return depth == color_depth::eight && !foreground ? static_cast<int>(index % 8)
                                                     : static_cast<int>(index);
}

void write_index(mapped_color &m, unsigned index, bool foreground, color_depth depth) {
  std::string_view lead;
  unsigned number = index;
  if (depth == color_depth::indexed) {
    lead = foreground ? "38;5;" : "48;5;";
  } else if (index < 8) {
    number = (foreground ? 30 : 40) + index;
  } else if (depth == color_depth::sixteen) {
    number = (foreground ? 90 : 100) + index - 8;
  } else if (foreground) {
    lead = "01;";
    number = 30 + index - 8;
  } else {
    number = 40 + index - 8;
  }
  for (const char c : lead)
    m.text[m.size++] = c;
  char digits[3];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count != 0)
    m.text[m.size++] = digits[--count];
}

struct avoid {
  int identity;
  bool foreground;
  color_depth depth;
};

bool accepted(void *context, unsigned index) {
  const avoid &a = *static_cast<const avoid *>(context);
  return identity_of(index, a.foreground, a.depth) != a.identity;
}

// The colour at the depth, or, when other is not -1, its nearest that does
// not show as other.
mapped_color map_color(const color_ref &c, color_depth depth, int other = -1) {
  mapped_color m;
  if (within(c, depth) && other < 0) {
    m.kept = c.text;
    m.identity = c.direct() ? -2 : identity_of(c.given.value[0], c.foreground, depth);
    return m;
  }
  unsigned r = c.given.value[0], g = c.given.value[1], b = c.given.value[2];
  if (!c.direct())
    palette_rgb(c.given.value[0], r, g, b);
  unsigned index = c.given.value[0];
  if (depth == color_depth::indexed) {
    // xterm's 16-255, which terminals do not theme, by the CIE76 difference.
    avoid a{other, c.foreground, depth};
    const int found =
        nearest_palette_index(r, g, b, 16, 255, other >= 0 ? accepted : nullptr, &a);
    index = found >= 0 ? static_cast<unsigned>(found) : index;
  } else if (c.direct() || other >= 0 || index >= 16) {
    // The sixteen, as -n picks a letter: the hue first, then the lightness.
    const int excluded = other >= 0 ? other % 8 : -1;
    index = static_cast<unsigned>(c.direct() ? nearest_rgb_entry(r, g, b, true, excluded)
                                           : nearest_indexed_entry(index, true, excluded));
  }
  write_index(m, index, c.foreground, depth);
  m.identity = identity_of(index, c.foreground, depth);
  m.changed = std::string_view(m.text, m.size) != c.text;
  m.recolored = c.direct() || m.identity != static_cast<int>(c.given.value[0]);
  return m;
}

bool append(text_buffer &out, std::string_view text) {
  char *p = out.reserve(text.size());
  if (p == nullptr)
    return false;
  if (!text.empty())
    std::memcpy(p, text.data(), text.size());
  out.commit(text.size());
  return true;
}

}  // namespace

bool depth_of_name(std::string_view name, color_depth &depth) {
  for (std::size_t i = 0; i < depth_count; ++i)
    if (depth_names[i] == name) {
      depth = static_cast<color_depth>(i);
      return true;
    }
  return false;
}

bool map_value_to_depth(std::string_view value, color_depth depth, text_buffer &out) {
  if (depth == color_depth::direct || value.empty()) {
    append(out, value);
    return false;
  }
  // The colours in front and behind that the list ends with, which the
  // terminal shows.
  color_ref last[2];
  {
    attribute_reader reader(value);
    attribute a;
    while (reader.next(a)) {
      if (a.kind == attribute::color)
        last[a.foreground ? 0 : 1] = color_ref(a);
      if (a.kind == attribute::number && (a.n == 0 || a.n == 39))
        last[0] = color_ref{};
      if (a.kind == attribute::number && (a.n == 0 || a.n == 49))
        last[1] = color_ref{};
    }
  }
  mapped_color shown[2];
  for (int side = 0; side < 2; ++side)
    if (last[side].present())
      shown[side] = map_color(last[side], depth);
  const int again = side_to_map_again(last[0].given, last[1].given,
                                      shown[0].identity == shown[1].identity,
                                      shown[0].recolored, shown[1].recolored);
  if (again >= 0)
    shown[again] = map_color(last[again], depth, shown[1 - again].identity);
  bool changed = false;
  attribute_reader reader(value);
  attribute a;
  bool first = true;
  while (reader.next(a)) {
    if (!first)
      append(out, ";");
    first = false;
    if (a.kind != attribute::color) {
      append(out, a.text);
      continue;
    }
    const int side = a.foreground ? 0 : 1;
    const mapped_color m =
        a.text.data() == last[side].text.data() ? shown[side] : map_color(color_ref(a), depth);
    changed = changed || m.changed;
    append(out, m.kept.data() != nullptr ? m.kept : std::string_view(m.text, m.size));
  }
  return changed;
}

bool map_ls_colors_to_depth(std::string_view ls_colors, color_depth depth, text_buffer &out) {
  bool changed = false;
  ls_colors_entry entry;
  std::string_view rest = ls_colors;
  while (next_ls_colors_entry(rest, entry)) {
    const bool colours = entry.has_equals && !entry.white_space && is_attribute_list(entry.value) &&
                         rule_of_key(entry.key) != value_rule::code;
    if (!colours) {
      append(out, entry.text);
    } else {
      append(out, std::string_view(entry.text.data(), entry.key.size() + 1));
      changed = map_value_to_depth(entry.value, depth, out) || changed;
    }
    append(out, ":");
  }
  return changed;
}

}  // namespace colors
