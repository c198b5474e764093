// Decoding of attribute lists into LSCOLORS pairs, as a terminal reads them.
#include "common/model.h"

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

struct decoded {
  color_pair pair{'x', 'x'};
  bool bold = false;
  bool underline = false;
  bool bright = false;  // the foreground colour is a bright one
  // The extended colour that each side shows, and the first attribute with
  // no letter: what the pair cannot show.
  std::string_view fg_lost, bg_lost, attribute_lost;

  void set_fg(int color, bool is_bright) {
    pair.fg = static_cast<char>('a' + color);
    bright = is_bright;
    fg_lost = {};
  }
  void set_bg(int color) {
    pair.bg = static_cast<char>('a' + color);
    bg_lost = {};
  }
  void reset() { *this = decoded{}; }
};

// 38 or 48 and its parameters: ";5;N" for an entry of the 256-colour
// palette, ";2;R;G;B" for a colour itself. Returns the first token after
// them that is not one of them, or not_number when there is none.
unsigned take_extended_color(tokens &in, bool foreground, extended_colors extended,
                             decoded &state) {
  const char *const begin = in.start;
  if (!in.more)
    return not_number;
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
  if (valid) {
    if (extended == extended_colors::nearest) {
      const int entry =
          form == 5 ? nearest_indexed_entry(parameters[0], foreground)
                    : nearest_rgb_entry(parameters[0], parameters[1], parameters[2], foreground);
      if (foreground)
        state.set_fg(entry % 8, entry >= 8);
      else
        state.set_bg(entry % 8);
    }
    (foreground ? state.fg_lost : state.bg_lost) = in.text_since(begin);
  }
  return in.more ? in.next() : not_number;
}

// The attributes that change how a name looks and that LSCOLORS has no
// letter for: faint, italic, blink, reverse, concealed, crossed out, double
// underline, framed, encircled and overlined.
constexpr bool has_no_letter(unsigned n) {
  return (n >= 2 && n <= 9 && n != 4) || n == 21 || (n >= 51 && n <= 53);
}

// The positions by the two letters of their keys, plus one: 0 is no key.
struct slot_index {
  unsigned char slot_after[26][26];
};

constexpr slot_index index_slots() {
  slot_index index{};
  for (std::size_t i = 0; i < slot_count; ++i)
    index.slot_after[lscolors_slots[i][0] - 'a'][lscolors_slots[i][1] - 'a'] =
        static_cast<unsigned char>(i + 1);
  return index;
}

constexpr slot_index slots_by_key = index_slots();

}  // namespace

int slot_of_key(std::string_view key) {
  if (key.size() != 2)
    return -1;
  const unsigned first = static_cast<unsigned char>(key[0]) - unsigned{'a'};
  const unsigned second = static_cast<unsigned char>(key[1]) - unsigned{'a'};
  return first < 26 && second < 26 ? slots_by_key.slot_after[first][second] - 1 : -1;
}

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
      state.set_fg(static_cast<int>(n - 30), false);
    } else if (n == 39) {
      state.pair.fg = 'x';
      state.bright = false;
      state.fg_lost = {};
    } else if (n - 40 <= 7) {
      state.set_bg(static_cast<int>(n - 40));
    } else if (n == 49) {
      state.pair.bg = 'x';
      state.bg_lost = {};
    } else if (n - 90 <= 7 || n - 100 <= 7) {
      const bool foreground = n < 100;
      if (nearest && foreground)
        state.set_fg(static_cast<int>(n - 90), true);
      else if (nearest)
        state.set_bg(static_cast<int>(n - 100));
      (foreground ? state.fg_lost : state.bg_lost) = in.text_since(in.start);
    } else if (has_no_letter(n) && state.attribute_lost.empty()) {
      state.attribute_lost = in.text_since(in.start);
    }
    if (!in.more)
      break;
    n = in.next();
  }
  color_pair pair = state.pair;
  if (state.bold || state.bright)
    pair.fg = ascii_toupper(pair.fg);
  if (state.underline)
    pair.bg = ascii_toupper(pair.bg);
  if (losses != nullptr)
    *losses = {state.fg_lost.empty() ? state.bg_lost : state.fg_lost, state.attribute_lost};
  return pair;
}

}  // namespace colors
