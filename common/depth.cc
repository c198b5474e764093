// Mapping colours down to a depth.
#include "common/depth.h"

#include <cstring>

#include "common/keywords.h"
#include "common/ls_colors.h"
#include "common/model.h"
#include "common/nearest.h"

namespace colors {
namespace {

constexpr unsigned not_number = 100000;

// The decimal number a token is, or not_number.
unsigned number_of(std::string_view token) {
  if (token.empty() || token.size() > 5)
    return not_number;
  unsigned n = 0;
  for (const char c : token) {
    if (c < '0' || c > '9')
      return not_number;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  return n;
}

// The ';'-separated tokens of an attribute list, one at a time.
struct token_cursor {
  const char *p;
  const char *end;
  bool done = false;

  // The next token, or false when there is none.
  bool next(std::string_view &token) {
    if (done)
      return false;
    const void *semicolon = std::memchr(p, ';', static_cast<std::size_t>(end - p));
    const char *stop = semicolon != nullptr ? static_cast<const char *>(semicolon) : end;
    token = std::string_view(p, static_cast<std::size_t>(stop - p));
    done = semicolon == nullptr;
    p = done ? end : stop + 1;
    return true;
  }
};

// A colour of the list: the tokens that give it, and the colour they give.
struct color_ref {
  const char *begin = nullptr;  // of its first token; null for none
  const char *end = nullptr;    // past its last
  bool foreground = true;
  bool direct = false;     // 38;2;R;G;B: value is R, G, B
  unsigned value[3] = {};  // else the palette index: 30-37 are 0-7, 90-97 8-15
  bool plain = false;      // 30-37 or 40-47, within every depth
  bool bright = false;     // 90-97 or 100-107, within 16 colours

  bool same_color(const color_ref &o) const {
    return direct == o.direct && value[0] == o.value[0] &&
           (!direct || (value[1] == o.value[1] && value[2] == o.value[2]));
  }
};

// What a token starts.
enum class token_kind { other, color, unreadable };

// Reads the colour that starts at token, with the cursor after it. The
// numbers after a 38 or 48 that a terminal cannot read belong to it all
// the same, as the decoder takes them: such a run is unreadable, and kept.
token_kind read_color(std::string_view token, token_cursor &cursor, color_ref &color) {
  const unsigned n = number_of(token);
  color = color_ref{};
  color.begin = token.data();
  color.end = token.data() + token.size();
  if (n - 30 <= 7 || n - 40 <= 7) {  // unsigned: 30 to 37, 40 to 47
    color.foreground = n < 40;
    color.value[0] = n % 10;
    color.plain = true;
    return token_kind::color;
  }
  if (n - 90 <= 7 || n - 100 <= 7) {
    color.foreground = n < 100;
    color.value[0] = 8 + n % 10;
    color.bright = true;
    return token_kind::color;
  }
  if (n != 38 && n != 48)  // cppcheck-suppress knownConditionTrueFalse
    return token_kind::other;
  // A form other than 5 or 2 is a token of its own, read after the 38.
  token_cursor ahead = cursor;
  std::string_view form_token, parameter;
  if (!ahead.next(form_token))
    return token_kind::other;
  const unsigned form = number_of(form_token);
  const int wanted = form == 5 ? 1 : form == 2 ? 3 : 0;
  if (wanted == 0)
    return token_kind::other;
  color.end = form_token.data() + form_token.size();
  int present = 0;
  bool valid = true;
  for (; present < wanted && ahead.next(parameter); ++present) {
    valid = valid && number_of(parameter) <= 255;
    color.value[present] = number_of(parameter);
    color.end = parameter.data() + parameter.size();
  }
  cursor = ahead;
  color.foreground = n == 38;
  color.direct = form == 2;
  return valid && present == wanted ? token_kind::color : token_kind::unreadable;
}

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
  case color_depth::indexed: return !c.direct;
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
    m.kept = std::string_view(c.begin, static_cast<std::size_t>(c.end - c.begin));
    m.identity = c.direct ? -2 : identity_of(c.value[0], c.foreground, depth);
    return m;
  }
  unsigned r = c.value[0], g = c.value[1], b = c.value[2];
  if (!c.direct)
    palette_rgb(c.value[0], r, g, b);
  unsigned index = c.value[0];
  if (depth == color_depth::indexed) {
    // xterm's 16-255, which terminals do not theme, by the CIE76 difference.
    avoid a{other, c.foreground, depth};
    const int found =
        nearest_palette_index(r, g, b, 16, 255, other >= 0 ? accepted : nullptr, &a);
    index = found >= 0 ? static_cast<unsigned>(found) : index;
  } else if (c.direct || other >= 0 || index >= 16) {
    // The sixteen, as -n picks a letter: the hue first, then the lightness.
    const int excluded = other >= 0 ? other % 8 : -1;
    index = static_cast<unsigned>(c.direct ? nearest_rgb_entry(r, g, b, true, excluded)
                                           : nearest_indexed_entry(index, true, excluded));
  }
  write_index(m, index, c.foreground, depth);
  m.identity = identity_of(index, c.foreground, depth);
  m.changed = m.size != static_cast<std::size_t>(c.end - c.begin) ||
              std::memcmp(m.text, c.begin, m.size) != 0;
  m.recolored = c.direct || m.identity != static_cast<int>(c.value[0]);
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
    token_cursor cursor{value.data(), value.data() + value.size()};
    std::string_view token;
    while (cursor.next(token)) {
      color_ref color;
      const token_kind kind = read_color(token, cursor, color);
      if (kind == token_kind::color) {
        last[color.foreground ? 0 : 1] = color;
      } else if (kind == token_kind::other) {
        const unsigned n = number_of(token);
        if (n == 0 || n == 39)
          last[0] = color_ref{};
        if (n == 0 || n == 49)
          last[1] = color_ref{};
      }
    }
  }
  mapped_color shown[2];
  for (int side = 0; side < 2; ++side)
    if (last[side].begin != nullptr)
      shown[side] = map_color(last[side], depth);
  // Different colours that the depth would show as one: the side that was
  // mapped takes its next nearest, the front first.
  if (last[0].begin != nullptr && last[1].begin != nullptr && !last[0].same_color(last[1]) &&
      shown[0].identity == shown[1].identity) {
    if (shown[0].recolored)
      shown[0] = map_color(last[0], depth, shown[1].identity);
    else if (shown[1].recolored)
      shown[1] = map_color(last[1], depth, shown[0].identity);
  }
  bool changed = false;
  token_cursor cursor{value.data(), value.data() + value.size()};
  std::string_view token;
  bool first = true;
  while (cursor.next(token)) {
    if (!first)
      append(out, ";");
    first = false;
    color_ref color;
    const token_kind kind = read_color(token, cursor, color);
    if (kind == token_kind::other) {
      append(out, token);
      continue;
    }
    if (kind == token_kind::unreadable) {
      append(out, std::string_view(color.begin, static_cast<std::size_t>(color.end - color.begin)));
      continue;
    }
    const int side = color.foreground ? 0 : 1;
    const mapped_color m = color.begin == last[side].begin ? shown[side] : map_color(color, depth);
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
