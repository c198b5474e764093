// Decoding of attribute lists into LSCOLORS pairs, as a terminal reads them.
#include "common/model.h"

#include <iterator>

#include "common/attribute_list.h"
#include "common/nearest.h"
#include "common/text.h"

namespace colors {
namespace {

// One side of what a terminal shows: its letter, and the colour given for
// it, to tell the same colour on both sides and to take another nearest.
struct side {
  char letter = 'x';
  bool bright = false;   // a bright front colour, drawn as bold
  bool mapped = false;   // the letter is the nearest of a colour it lacks
  std::string_view lost;  // the extended colour shown, which no letter holds
  given_color given;

  // The nearest entry again, the excluded colour left out.
  void map_again(bool foreground, int excluded) {
    const unsigned *v = given.value;
    const int entry = given.kind == given_color::indexed
                          ? nearest_indexed_entry(v[0], foreground, excluded)
                          : nearest_rgb_entry(v[0], v[1], v[2], foreground, excluded);
    letter = static_cast<char>('a' + entry % 8);
    bright = entry >= 8;
  }
};

struct decoded {
  side fg, bg;
  bool bold = false;
  bool underline = false;
  sgr_losses losses;
  unsigned attribute_numbers[4] = {};

  // 0 ends every attribute and colour; what a terminal cannot read stays.
  void reset() {
    const std::string_view bad = losses.bad_color;
    *this = decoded{};
    losses.bad_color = bad;
  }
  void note_attribute(unsigned n, std::string_view text) {
    for (std::size_t i = 0; i < losses.attribute_count; ++i)
      if (attribute_numbers[i] == n)
        return;
    if (losses.attribute_count == std::size(losses.attributes))
      return;
    attribute_numbers[losses.attribute_count] = n;
    losses.attributes[losses.attribute_count++] = text;
  }
};

// A colour the side has no letter for: an extended one, or a bright one
// (its own letter, drawn bold, where the nearest are taken).
void take_unlettered_color(const attribute &a, extended_colors extended, decoded &state) {
  side &shown = a.foreground ? state.fg : state.bg;
  side given;
  given.given = a.given;
  if (extended == extended_colors::nearest) {
    if (a.form == attribute::bright) {
      given.letter = static_cast<char>('a' + a.given.value[0] - 8);
      given.bright = a.foreground;
    } else {
      given.map_again(a.foreground, -1);
    }
    given.mapped = true;
  } else {
    // Without a letter of its own the side keeps the one it had.
    given.letter = shown.letter;
    given.bright = shown.bright;
  }
  given.lost = a.text;
  shown = given;
}

// The attributes that change how a name looks and that LSCOLORS has no
// letter for: faint, italic, blink, reverse, concealed, crossed out, double
// underline, framed, encircled and overlined.
constexpr bool has_no_letter(unsigned n) {
  return (n >= 2 && n <= 9 && n != 4) || n == 21 || (n >= 51 && n <= 53);
}

}  // namespace

color_pair sgr_to_pair(std::string_view value, extended_colors extended, sgr_losses *losses) {
  decoded state;
  attribute_reader reader(value);
  attribute a;
  while (reader.next(a)) {
    const unsigned n = a.n;
    if (a.kind == attribute::color && a.form == attribute::plain) {
      side &shown = a.foreground ? state.fg : state.bg;
      shown.letter = static_cast<char>('a' + a.given.value[0]);
      shown.bright = false;
      shown.mapped = false;
      shown.lost = {};
      shown.given = a.given;
    } else if (a.kind == attribute::color) {
      take_unlettered_color(a, extended, state);
    } else if (a.kind == attribute::unreadable_color) {
      if (state.losses.bad_color.empty())
        state.losses.bad_color = a.text;
    } else if (n == 0) {
      state.reset();
    } else if (n == 1) {
      state.bold = true;
    } else if (n == 4) {
      state.underline = true;
    } else if (n == 22) {
      state.bold = false;
    } else if (n == 24) {
      state.underline = false;
    } else if (n == 39) {
      state.fg = side{};
    } else if (n == 49) {
      state.bg = side{};
    } else if (has_no_letter(n)) {
      state.note_attribute(n, a.text);
    }
  }
  state.losses.same_color = state.fg.given.same_color(state.bg.given);
  // Nearest colours that fall on the same letter in front and behind would
  // draw names nobody can read.
  if (extended == extended_colors::nearest) {
    const int again =
        side_to_map_again(state.fg.given, state.bg.given,
                          state.fg.letter != 'x' && state.fg.letter == state.bg.letter,
                          state.fg.mapped, state.bg.mapped);
    if (again == 0)
      state.fg.map_again(true, state.bg.letter - 'a');
    else if (again == 1)
      state.bg.map_again(false, state.fg.letter - 'a');
  }
  state.losses.colors[0] = state.fg.lost;
  state.losses.colors[1] = state.bg.lost;
  color_pair pair{state.fg.letter, state.bg.letter};
  if (state.bold || state.fg.bright)
    pair.fg = ascii_toupper(pair.fg);
  if (state.underline)
    pair.bg = ascii_toupper(pair.bg);
  if (losses != nullptr)
    *losses = state.losses;
  return pair;
}

}  // namespace colors
