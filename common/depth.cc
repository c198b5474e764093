// Mapping colours down to a depth.
#include "common/depth.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/attribute_list.h"
#include "common/background.h"
#include "common/color_space.h"
#include "common/depth_picks.h"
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
  double luminance = 0;  // of that colour, xterm's for 0-15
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

lab lab_of(const color_ref &c) {
  return c.direct() ? to_lab(rgb_of_given(c.given)) : palette.color[c.given.value[0]];
}

void append_text(mapped_color &m, std::string_view text) {
  for (const char c : text)
    m.text[m.size++] = c;
}

void append_number(mapped_color &m, unsigned number) {
  char digits[3];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count != 0)
    m.text[m.size++] = digits[--count];
}

// bold_set: the list makes its text bold already, so that a bright colour
// at 8 needs no bold of its own.
void write_index(mapped_color &m, unsigned index, bool foreground, color_depth depth,
                 bool bold_set) {
  std::string_view lead;
  unsigned number = index;
  if (depth == color_depth::indexed) {
    lead = foreground ? "38;5;" : "48;5;";
  } else if (index < 8) {
    number = (foreground ? 30 : 40) + index;
  } else if (depth == color_depth::sixteen) {
    number = (foreground ? 90 : 100) + index - 8;
  } else if (foreground) {
    lead = bold_set ? "" : "01;";
    number = 30 + index - 8;
  } else {
    number = 40 + index - 8;
  }
  append_text(m, lead);
  append_number(m, number);
}

mapped_color written(const color_ref &c, unsigned index, color_depth depth, bool bold_set) {
  mapped_color m;
  write_index(m, index, c.foreground, depth, bold_set);
  m.identity = identity_of(index, c.foreground, depth);
  m.luminance = palette.luminance[m.identity];
  m.changed = std::string_view(m.text, m.size) != c.text;
  m.recolored = c.direct() || m.identity != static_cast<int>(c.given.value[0]);
  return m;
}

// The rankings worked out for 24-bit colours, kept for the entries and
// depths after: a theme gives one colour to many entries.
class ranking_memo {
 public:
  std::size_t find(unsigned key, unsigned char (&ranked)[16]) const {
    const slot *const found = std::find_if(std::begin(slots_), std::end(slots_), [key](const slot &s) {
      return s.count != 0 && s.key == key;
    });
    if (found == std::end(slots_))
      return 0;
    std::copy(found->ranked, found->ranked + found->count, ranked);
    return found->count;
  }
  void keep(unsigned key, const unsigned char (&ranked)[16], std::size_t count) {
    slot &s = slots_[next_++ % slot_count];
    s.key = key;
    s.count = count;
    for (std::size_t i = 0; i < count; ++i)
      s.ranked[i] = ranked[i];
  }

 private:
  static constexpr std::size_t slot_count = 16;
  struct slot {
    unsigned key = 0;
    std::size_t count = 0;
    unsigned char ranked[16] = {};
  };
  slot slots_[slot_count];
  std::size_t next_ = 0;

 public:
  // The same for the colours moved to read on a background.
  rgb moved(rgb c, const background &bg) {
    const unsigned key = static_cast<unsigned>(c.r) << 16 | static_cast<unsigned>(c.g) << 8 |
                         static_cast<unsigned>(c.b);
    const moved_slot *const found = std::find_if(
        std::begin(moved_), std::end(moved_),
        [key](const moved_slot &m) { return m.used && m.key == key; });
    if (found != std::end(moved_))
      return found->to;
    moved_slot &m = moved_[next_moved_++ % slot_count];
    m = {key, moved_to_read(c, bg), true};
    return m.to;
  }

 private:
  struct moved_slot {
    unsigned key = 0;
    rgb to{};
    bool used = false;
  };
  moved_slot moved_[slot_count];
  std::size_t next_moved_ = 0;
};

// The colours of the depth nearest to c, best first.
std::size_t ranking_of(const color_ref &c, color_depth depth, color_role role,
                       ranking_memo &memo, unsigned char (&ranked)[16]) {
  const bool eight = depth == color_depth::eight;
  if (!c.direct() && depth != color_depth::indexed && c.given.value[0] >= 16)
    return rank_of_palette(c.given.value[0], role, eight, ranked);
  const unsigned *v = c.given.value;
  const unsigned key = c.direct() ? (v[0] << 16 | v[1] << 8 | v[2]) << 5 |
                                        static_cast<unsigned>(depth) << 2 |
                                        static_cast<unsigned>(role)
                                  : 0;
  if (c.direct()) {
    const std::size_t found = memo.find(key, ranked);
    if (found != 0)
      return found;
  }
  const lab color = lab_of(c);
  const std::size_t count = depth == color_depth::indexed
                                ? rank_of_256(color, ranked)
                                : rank_of_16(color, role, eight, ranked);
  if (c.direct())
    memo.keep(key, ranked, count);
  return count;
}

// The colour at the depth: as written where the depth shows it; else the
// first of the depth's ranking, found in the compiler's tables for the
// palette, where 0-15 keep their own (plain, behind at 8).
mapped_color map_color(const color_ref &c, color_depth depth, color_role role, bool bold_set,
                       ranking_memo &memo) {
  if (within(c, depth)) {
    mapped_color m;
    m.kept = c.text;
    m.identity = identity_of(c.given.value[0], c.foreground, depth);
    m.luminance = palette.luminance[m.identity];
    return m;
  }
  const unsigned index = c.given.value[0];
  if (!c.direct() && index < 16)
    return written(c, index, depth, bold_set);
  unsigned char ranked[16];
  ranking_of(c, depth, role, memo, ranked);
  return written(c, ranked[0], depth, bold_set);
}

// What another colour of a side must be, beside the other side as shown.
struct pair_need {
  int other_identity;
  double other_luminance;
  double contrast;  // at least this, where it can be had
  bool foreground;
  color_depth depth;
};

bool meets(const pair_need &need, unsigned index, bool for_contrast) {
  const int identity = identity_of(index, need.foreground, need.depth);
  return identity != need.other_identity &&
         (!for_contrast ||
          contrast_ratio(palette.luminance[identity], need.other_luminance) >= need.contrast);
}

bool meets_contrast(void *context, unsigned index) {
  return meets(*static_cast<const pair_need *>(context), index, true);
}

// The side's colour again, beside the other: the first of its ranking
// that is another colour and reaches the contrast; then, at 256, the
// nearest by CIE76 of all 240 that does; else the one of the most
// contrast that is another colour.
mapped_color map_color_beside(const color_ref &c, color_depth depth, color_role role,
                              bool bold_set, const pair_need &need, ranking_memo &memo) {
  unsigned char ranked[16];
  const std::size_t count = ranking_of(c, depth, role, memo, ranked);
  for (std::size_t i = 0; i < count; ++i)
    if (meets(need, ranked[i], true))
      return written(c, ranked[i], depth, bold_set);
  if (depth == color_depth::indexed) {
    const rgb color = rgb_of_given(c.given);
    pair_need copy = need;
    const int found = nearest_palette_index(static_cast<unsigned>(color.r), static_cast<unsigned>(color.g),
                                            static_cast<unsigned>(color.b), 16, 255,
                                            meets_contrast, &copy);
    if (found >= 0)
      return written(c, static_cast<unsigned>(found), depth, bold_set);
  }
  int best = -1;
  double best_contrast = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!meets(need, ranked[i], false))
      continue;
    const int identity = identity_of(ranked[i], need.foreground, depth);
    const double contrast = contrast_ratio(palette.luminance[identity], need.other_luminance);
    if (best < 0 || contrast > best_contrast) {
      best = ranked[i];
      best_contrast = contrast;
    }
  }
  return written(c, best >= 0 ? static_cast<unsigned>(best) : ranked[0], depth, bold_set);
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

// A 24-bit colour in front.
mapped_color written_rgb(const color_ref &c, rgb color) {
  mapped_color m;
  append_text(m, "38;2;");
  append_number(m, static_cast<unsigned>(color.r));
  append_text(m, ";");
  append_number(m, static_cast<unsigned>(color.g));
  append_text(m, ";");
  append_number(m, static_cast<unsigned>(color.b));
  m.changed = std::string_view(m.text, m.size) != c.text;
  m.recolored = true;
  return m;
}

bool readable_entry(unsigned index, bool foreground, color_depth depth, const background &bg) {
  return readable_on(palette.luminance[identity_of(index, foreground, depth)], bg);
}

// A front colour on the terminal's own background, as shown at the depth,
// where it does not read there: 0-15 are the terminal's, themed for its
// background, and stay; any other takes the colour of its hue, moved in
// lightness, that reads (at 256 the nearest of 16-255 to that; at 16 and 8
// the first of the depth's ranking that reads).
mapped_color on_background(const color_ref &c, const mapped_color &shown, color_depth depth,
                           bool bold_set, const background &bg, ranking_memo &memo) {
  if (!c.direct() && c.given.value[0] < 16)
    return shown;
  const double y = depth == color_depth::direct ? luminance_of(rgb_of_given(c.given)) : shown.luminance;
  if (readable_on(y, bg))
    return shown;
  unsigned char ranked[16];
  if (depth == color_depth::direct)
    return written_rgb(c, memo.moved(rgb_of_given(c.given), bg));
  if (depth == color_depth::indexed) {
    const rgb target = memo.moved(rgb_of_given(c.given), bg);
    const std::size_t count = rank_of_256(to_lab(target), ranked);
    for (std::size_t i = 0; i < count; ++i)
      if (readable_entry(ranked[i], true, depth, bg))
        return written(c, ranked[i], depth, bold_set);
    const pair_need need{-1, bg.luminance, readable_contrast, true, depth};
    pair_need copy = need;
    const int found = nearest_palette_index(static_cast<unsigned>(target.r),
                                            static_cast<unsigned>(target.g),
                                            static_cast<unsigned>(target.b), 16, 255,
                                            meets_contrast, &copy);
    return found >= 0 ? written(c, static_cast<unsigned>(found), depth, bold_set) : shown;
  }
  const std::size_t count = ranking_of(c, depth, color_role::front_paired, memo, ranked);
  for (std::size_t i = 0; i < count; ++i)
    if (readable_entry(ranked[i], true, depth, bg))
      return written(c, ranked[i], depth, bold_set);
  return shown;
}

bool map_value(std::string_view value, color_depth depth, text_buffer &out, ranking_memo &memo,
               const background *bg) {
  if ((depth == color_depth::direct && bg == nullptr) || value.empty()) {
    append(out, value);
    return false;
  }
  // The colours in front and behind that the list ends with, which the
  // terminal shows, and whether it ends bold.
  color_ref last[2];
  bool bold = false;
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
      if (a.kind == attribute::number && (a.n == 0 || a.n == 1 || a.n == 22))
        bold = a.n == 1;
    }
  }
  const bool paired = last[0].present() && last[1].present();
  const color_role roles[2] = {paired ? color_role::front_paired : color_role::front_alone,
                               color_role::back};
  mapped_color shown[2];
  for (int side = 0; side < 2; ++side)
    if (last[side].present())
      shown[side] = map_color(last[side], depth, roles[side], bold, memo);
  if (bg != nullptr && last[0].present() && !paired)
    shown[0] = on_background(last[0], shown[0], depth, bold, *bg, memo);
  if (paired && depth != color_depth::direct && !last[0].given.same_color(last[1].given)) {
    // The pair stays as readable as it was given, up to the contrast that
    // reading needs, and two colours never become one.
    double need = contrast_ratio(luminance_of_given(last[0].given), luminance_of_given(last[1].given));
    need = need < readable_contrast ? need : readable_contrast;
    const auto fits = [&] {
      return shown[0].identity != shown[1].identity &&
             contrast_ratio(shown[0].luminance, shown[1].luminance) >= need;
    };
    const int first = side_to_map_again(last[0].given, last[1].given, !fits(),
                                        shown[0].recolored, shown[1].recolored);
    for (int side = first, tries = 0; side >= 0 && tries < 2 && !fits(); side = 1 - side, ++tries) {
      if (!shown[side].recolored)
        continue;
      const pair_need beside{shown[1 - side].identity, shown[1 - side].luminance, need, side == 0,
                             depth};
      shown[side] = map_color_beside(last[side], depth, roles[side], bold, beside, memo);
    }
  }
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
    const mapped_color m = a.text.data() == last[side].text.data()
                               ? shown[side]
                               : map_color(color_ref(a), depth, roles[side], bold, memo);
    changed = changed || m.changed;
    append(out, m.kept.data() != nullptr ? m.kept : std::string_view(m.text, m.size));
  }
  return changed;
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

bool map_value_to_depth(std::string_view value, color_depth depth, text_buffer &out,
                        const background *bg) {
  ranking_memo memo;
  return map_value(value, depth, out, memo, bg);
}

bool map_ls_colors_to_depth(std::string_view ls_colors, color_depth depth, text_buffer &out,
                            const background *bg) {
  ranking_memo memo;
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
      changed = map_value(entry.value, depth, out, memo, bg) || changed;
    }
    append(out, ":");
  }
  return changed;
}

}  // namespace colors
