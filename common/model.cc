// Decoding of attribute lists into LSCOLORS pairs, as a terminal reads them.
#include "common/model.h"

#include <iterator>

#include "common/nearest.h"
#include "common/text.h"

namespace colors {
namespace {

// --- Attribute lists ----------------------------------------------------------

// A token that is not a whole number, or is negative.
constexpr unsigned not_number = 100000;
// Past this only the digits still matter.
constexpr unsigned largest_kept = 1000;

// Reads the token at p, up to the next ";" or the end, as a decimal number
// with an optional sign; p is left after the ";".
struct tokens {
  const char *p;
  const char *end;
  bool more;
  const char *start = nullptr;  // of the token last read

  unsigned next() {
    start = p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
      negative = *p++ == '-';
    unsigned n = p == end || *p == ';' ? not_number : 0;
    for (; p != end && *p != ';'; ++p) {
      const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
      n = digit > 9 || n >= not_number ? not_number
          : n > largest_kept          ? n
                                      : n * 10 + digit;
    }
    more = p != end;
    if (more)
      ++p;  // the ";"
    return negative && n != 0 ? not_number : n;
  }
  // The text from from to the end of the token last read.
  std::string_view text_since(const char *from) const {
    return {from, static_cast<std::size_t>((more ? p - 1 : p) - from)};
  }
};

// One side of what a terminal shows: its letter, and the colour given for
// it, to tell the same colour on both sides and to take another nearest.
struct side {
  char letter = 'x';
  bool bright = false;   // a bright front colour, drawn as bold
  bool mapped = false;   // the letter is the nearest of a colour it lacks
  std::string_view lost;  // the extended colour shown, which no letter holds
  enum { none, indexed, direct } kind = none;  // 3x and 9x are indexed 0-15
  unsigned value[3] = {};

  void set(int color, bool is_bright) {
    *this = side{};
    letter = static_cast<char>('a' + color);
    bright = is_bright;
  }
  void set_source(unsigned index) {
    kind = indexed;
    value[0] = index;
  }
  bool same_color(const side &o) const {
    return kind != none && kind == o.kind && value[0] == o.value[0] &&
           (kind == indexed || (value[1] == o.value[1] && value[2] == o.value[2]));
  }
  // The nearest entry again, the excluded colour left out.
  void map_again(bool foreground, int excluded) {
    const int entry = kind == indexed ? nearest_indexed_entry(value[0], foreground, excluded)
                                      : nearest_rgb_entry(value[0], value[1], value[2], foreground,
                                                          excluded);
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

// 38 or 48 and its parameters: ";5;N" for an entry of the 256-colour
// palette, ";2;R;G;B" for a colour itself. Returns the first token after
// them that is not one of them, or not_number when there is none.
unsigned take_extended_color(tokens &in, bool foreground, extended_colors extended,
                             decoded &state) {
  const char *const begin = in.start;
  const auto bad = [&] {
    if (state.losses.bad_color.empty())
      state.losses.bad_color = in.text_since(begin);
  };
  if (!in.more) {
    bad();
    return not_number;
  }
  const unsigned form = in.next();
  if (form != 5 && form != 2)
    return form;
  unsigned parameters[3] = {not_number, not_number, not_number};
  const int wanted = form == 5 ? 1 : 3;
  int present = 0;
  for (; present < wanted && in.more; ++present)
    parameters[present] = in.next();
  const bool valid = present == wanted && parameters[0] <= 255 &&
                     (form == 5 || (parameters[1] <= 255 && parameters[2] <= 255));
  if (!valid) {
    bad();
  } else {
    side &shown = foreground ? state.fg : state.bg;
    side given;
    given.kind = form == 5 ? side::indexed : side::direct;
    for (int i = 0; i < 3; ++i)
      given.value[i] = form == 5 && i > 0 ? 0 : parameters[i];
    if (extended == extended_colors::nearest) {
      given.map_again(foreground, -1);
      given.mapped = true;
    } else {
      // Without a letter of its own the side keeps the one it had.
      given.letter = shown.letter;
      given.bright = shown.bright;
    }
    given.lost = in.text_since(begin);
    shown = given;
  }
  return in.more ? in.next() : not_number;
}

// The attributes that change how a name looks and that LSCOLORS has no
// letter for: faint, italic, blink, reverse, concealed, crossed out, double
// underline, framed, encircled and overlined.
constexpr bool has_no_letter(unsigned n) {
  return (n >= 2 && n <= 9 && n != 4) || n == 21 || (n >= 51 && n <= 53);
}

}  // namespace

// Each ";"-separated token is a decimal number with an optional sign;
// negative numbers and numbers that stand for nothing do nothing.
color_pair sgr_to_pair(std::string_view value, extended_colors extended, sgr_losses *losses) {
  decoded state;
  tokens in{value.data(), value.data() + value.size(), true};
  const bool nearest = extended == extended_colors::nearest;
  // n is unsigned, so that a range test such as n - 30 <= 7 holds for 30
  // to 37 alone: anything below 30 wraps round to a large number.
  unsigned n = in.next();
  for (;;) {
    // An extended colour hands back the token after its parameters, which
    // may start another.
    if (n == 38 || n == 48) {
      n = take_extended_color(in, n == 38, extended, state);
      if (n != not_number)
        continue;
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
    } else if (n - 30 <= 7) {
      state.fg.set(static_cast<int>(n - 30), false);
      state.fg.set_source(n - 30);
    } else if (n == 39) {
      state.fg = side{};
    } else if (n - 40 <= 7) {
      state.bg.set(static_cast<int>(n - 40), false);
      state.bg.set_source(n - 40);
    } else if (n == 49) {
      state.bg = side{};
    } else if (n - 90 <= 7 || n - 100 <= 7) {
      const bool foreground = n < 100;
      const unsigned color = foreground ? n - 90 : n - 100;
      side &shown = foreground ? state.fg : state.bg;
      side given;
      if (nearest) {
        given.set(static_cast<int>(color), foreground);
        given.mapped = true;
      } else {
        given.letter = shown.letter;
        given.bright = shown.bright;
      }
      shown = given;
      shown.set_source(8 + color);
      shown.lost = in.text_since(in.start);
    } else if (has_no_letter(n)) {
      state.note_attribute(n, in.text_since(in.start));
    }
    if (!in.more)
      break;
    n = in.next();
  }
  state.losses.same_color = state.fg.same_color(state.bg);
  // Nearest colours that fall on the same letter in front and behind would
  // draw names nobody can read: the side that was mapped takes its next
  // nearest, the front first. A pair given as the same colour is kept.
  if (nearest && state.fg.letter != 'x' && state.fg.letter == state.bg.letter &&
      !state.losses.same_color) {
    if (state.fg.mapped)
      state.fg.map_again(true, state.bg.letter - 'a');
    else if (state.bg.mapped)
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
