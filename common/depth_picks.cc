// The rankings of the depths, and their first picks for the palette's
// 16-255, worked out by the compiler.
#include "common/depth_picks.h"

#include "common/ciede2000.h"

namespace colors {
namespace {

struct ranking {
  unsigned char entry[16] = {};
  double cost[16] = {};
  std::size_t count = 0;

  // Keeps the best `room` by cost, the lower entry first on a tie, as
  // entries are offered in increasing order.
  constexpr void offer(int n, double c, std::size_t room = 16) {
    std::size_t at = count < room ? count++ : room;
    if (at == room) {
      if (c >= cost[room - 1])
        return;
      at = room - 1;
    }
    while (at > 0 && cost[at - 1] > c) {
      entry[at] = entry[at - 1];
      cost[at] = cost[at - 1];
      --at;
    }
    entry[at] = static_cast<unsigned char>(n);
    cost[at] = c;
  }
};

constexpr bool allowed(int entry, const lab &c, color_role role) {
  return !(entry == 0 && role == color_role::front_alone && c.l >= black_lightness);
}

constexpr double lightness_gap(const lab &c, int entry) {
  const double d = c.l - palette.color[entry].l;
  return d < 0 ? -d : d;
}

struct distances {
  double to[16];
};

constexpr distances distances_of(const lab &c) {
  distances d{};
  for (int n = 0; n < 16; ++n)
    d.to[n] = ciede2000(c, palette.color[n]);
  return d;
}

constexpr ranking rank16(const lab &c, const distances &d, color_role role, bool eight) {
  const int count = eight && role == color_role::back ? 8 : 16;
  ranking r;
  const hue_family family = family_of(c);
  if (family == hue_family::grey) {
    // The greys by lightness, then the others as far as they are.
    constexpr int greys[] = {0, 8, 7, 15};
    for (const int n : greys)
      if (n < count && allowed(n, c, role))
        r.offer(n, lightness_gap(c, n));
    for (int n = 0; n < count; ++n)
      if (family_of_entry(n) != hue_family::grey)
        r.offer(n, 1000 + d.to[n]);
    return r;
  }
  double grey_penalty = family_penalty * (chroma_of(c) - grey_chroma) / grey_penalty_span;
  grey_penalty = grey_penalty > family_penalty ? family_penalty : grey_penalty;
  for (int n = 0; n < count; ++n) {
    if (!allowed(n, c, role))
      continue;
    const hue_family of = family_of_entry(n);
    const double penalty = of == hue_family::grey ? grey_penalty : of != family ? family_penalty : 0;
    r.offer(n, d.to[n] + penalty);
  }
  return r;
}

// The rankings of four roles for the palette's 16-255: in front alone and
// in front paired (the same at 16 and 8), behind at 16 and behind at 8.
// Worked out in parts of 16 colours, each within what a compiler
// evaluates at once.
constexpr int part_size = 16;
constexpr int role_count = 4;

struct rankings_part {
  unsigned char entry[part_size][role_count][16];
};

constexpr rankings_part make_rankings(int first) {
  rankings_part part{};
  for (int i = 0; i < part_size; ++i) {
    const lab c = palette.color[first + i];
    const distances d = distances_of(c);
    const ranking r[role_count] = {rank16(c, d, color_role::front_alone, false),
                                   rank16(c, d, color_role::front_paired, false),
                                   rank16(c, d, color_role::back, false),
                                   rank16(c, d, color_role::back, true)};
    for (int role = 0; role < role_count; ++role)
      for (std::size_t k = 0; k < 16; ++k)
        // A ranking shorter than 16 ends where its first comes again.
        part.entry[i][role][k] = k < r[role].count ? r[role].entry[k] : r[role].entry[0];
  }
  return part;
}

template <int first>
constexpr rankings_part rankings_from = make_rankings(first);

// Chosen by a switch, not by a table of their addresses, which the loader
// would have to relocate at every start.
constexpr const rankings_part &rankings_part_of(unsigned index) {
  switch ((index - 16) / part_size) {
  case 0: return rankings_from<16>;
  case 1: return rankings_from<32>;
  case 2: return rankings_from<48>;
  case 3: return rankings_from<64>;
  case 4: return rankings_from<80>;
  case 5: return rankings_from<96>;
  case 6: return rankings_from<112>;
  case 7: return rankings_from<128>;
  case 8: return rankings_from<144>;
  case 9: return rankings_from<160>;
  case 10: return rankings_from<176>;
  case 11: return rankings_from<192>;
  case 12: return rankings_from<208>;
  case 13: return rankings_from<224>;
  default: return rankings_from<240>;
  }
}

constexpr int role_column(color_role role, bool eight) {
  return role == color_role::back ? (eight ? 3 : 2) : role == color_role::front_alone ? 0 : 1;
}

constexpr const unsigned char *ranking_of(unsigned index, color_role role, bool eight) {
  return rankings_part_of(index).entry[(index - 16) % part_size][role_column(role, eight)];
}

constexpr int picked(unsigned index, int column) {
  return rankings_part_of(index).entry[(index - 16) % part_size][column][0];
}

// The worked examples of the rules: a dark slate grey stays grey, not
// black (59 = 5f5f5f), a dark blue stays blue (18 = 000087), a light
// grey behind is light grey at 8 (248 = a8a8a8), an orange is yellow (215
// = ffaf5f), and 196 (ff0000) is bright red.
static_assert(picked(59, 0) == 8 && picked(18, 0) == 4 && picked(248, 3) == 7 &&
                  picked(215, 0) == 3 && picked(196, 0) == 9,
              "the worked examples of the 16-colour rule");

}  // namespace

std::size_t rank_of_16(const lab &c, color_role role, bool eight, unsigned char (&ranked)[16]) {
  const ranking r = rank16(c, distances_of(c), role, eight);
  for (std::size_t i = 0; i < r.count; ++i)
    ranked[i] = r.entry[i];
  return r.count;
}

std::size_t rank_of_256(const lab &c, unsigned char (&ranked)[16]) {
  ranking near;
  for (int n = 16; n < 256; ++n) {
    const lab &e = palette.color[n];
    near.offer(n, (c.l - e.l) * (c.l - e.l) + (c.a - e.a) * (c.a - e.a) + (c.b - e.b) * (c.b - e.b));
  }
  ranking r;
  for (std::size_t i = 0; i < near.count; ++i)
    r.offer(near.entry[i], ciede2000(c, palette.color[near.entry[i]]));
  // offer keeps the lower entry first only when entries come in order.
  for (std::size_t i = 1; i < r.count; ++i)
    for (std::size_t j = i; j > 0 && r.cost[j] == r.cost[j - 1] && r.entry[j] < r.entry[j - 1]; --j) {
      const unsigned char e = r.entry[j];
      r.entry[j] = r.entry[j - 1];
      r.entry[j - 1] = e;
    }
  for (std::size_t i = 0; i < r.count; ++i)
    ranked[i] = r.entry[i];
  return r.count;
}

std::size_t rank_of_palette(unsigned index, color_role role, bool eight,
                            unsigned char (&ranked)[16]) {
  const unsigned char *const r = ranking_of(index, role, eight);
  std::size_t count = 1;
  ranked[0] = r[0];
  while (count < 16 && r[count] != r[0]) {
    ranked[count] = r[count];
    ++count;
  }
  return count;
}

}  // namespace colors
