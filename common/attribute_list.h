// How an attribute list ("01;38;5;208") reads, the one reading that the
// decoder, the depth mapper and --check share: its ';'-separated numbers,
// and the colours that 30-37, 40-47, 90-97, 100-107 and 38 or 48 with their
// parameters give, as a terminal reads them.
#ifndef COLORS_ATTRIBUTE_LIST_H
#define COLORS_ATTRIBUTE_LIST_H

#include <cstddef>
#include <string_view>

namespace colors {

// Where the first byte of value stands that is not a digit or ';', or its
// size when there is none.
constexpr std::size_t attribute_list_end(std::string_view value) {
  std::size_t at = 0;
  while (at < value.size() && ((value[at] >= '0' && value[at] <= '9') || value[at] == ';'))
    ++at;
  return at;
}

// Whether a value is an attribute list: digits and ';' only, or nothing.
constexpr bool is_attribute_list(std::string_view value) {
  return attribute_list_end(value) == value.size();
}

// A token that is not a whole number (empty, or holding another byte than
// a digit after its sign), or is negative.
inline constexpr unsigned not_number = 100000;

// A colour as a list gives it.
struct given_color {
  // indexed: an entry of the 256-colour palette, 30-37 and 40-47 being 0-7
  // and 90-97 and 100-107 being 8-15; direct: the colour R, G, B itself.
  enum { none, indexed, direct } kind = none;
  unsigned value[3] = {};

  bool same_color(const given_color &o) const {
    return kind != none && kind == o.kind && value[0] == o.value[0] &&
           (kind == indexed || (value[1] == o.value[1] && value[2] == o.value[2]));
  }
};

// One thing a list says: a number on its own, a colour with the tokens that
// give it, or a 38 or 48 whose parameters a terminal cannot read (missing,
// or past 255), which takes them all the same.
struct attribute {
  enum { number, color, unreadable_color } kind = number;
  unsigned n = not_number;  // the first token's number
  // Of a colour alone: its side, and its form: 30-37 or 40-47 are plain, 90-97
  // or 100-107 bright, 38 and 48 extended.
  bool foreground = true;
  enum { plain, bright, extended } form = plain;
  given_color given;
  std::string_view text;  // the tokens, as written, without the ';' after
};

// The colours of 30-37, 40-47, 90-97 and 100-107: the palette entry, 0 to
// 15, and whether it is in front; one table load for every token.
struct basic_color_table {
  static constexpr unsigned char none = 0xff;
  static constexpr unsigned char in_front = 16;
  unsigned char entry[108];
};

constexpr basic_color_table make_basic_color_table() {
  basic_color_table t{};
  for (unsigned n = 0; n < 108; ++n) {
    const auto entry = static_cast<unsigned char>((n >= 90 ? 8 : 0) + n % 10);
    if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97))
      t.entry[n] = static_cast<unsigned char>(entry + basic_color_table::in_front);
    else if ((n >= 40 && n <= 47) || n >= 100)  // n is below 108
      t.entry[n] = entry;
    else
      t.entry[n] = basic_color_table::none;
  }
  return t;
}

inline constexpr basic_color_table basic_colors = make_basic_color_table();

// Reads a list one attribute at a time. Each token is a decimal number with
// an optional sign, leading zeros allowed; negative numbers and tokens that
// are no number at all read as not_number. An empty list is one empty token.
class attribute_reader {
 public:
  explicit attribute_reader(std::string_view list)
      : p_(list.data()), end_(list.data() + list.size()) {}

  // The next attribute, or false after the last. Inlined into each
  // caller's loop, where most lists are two or three numbers.
#if defined(__GNUC__)
  __attribute__((always_inline))
#endif
  bool next(attribute &a) {
    if (!more_)
      return false;
    const char *const begin = p_;
    // Only what the kind read gives is set: a number leaves the colour's
    // fields as they were.
    a.kind = attribute::number;
    a.n = next_number();
    a.text = text_since(begin);
    const unsigned n = a.n;
    const unsigned char color =
        n < sizeof basic_colors.entry ? basic_colors.entry[n] : basic_color_table::none;
    if (color != basic_color_table::none) {
      a.kind = attribute::color;
      a.foreground = (color & basic_color_table::in_front) != 0;
      a.form = (color & 8) == 0 ? attribute::plain : attribute::bright;
      a.given = {given_color::indexed, {color & 15u, 0, 0}};
    } else if (n == 38 || n == 48) {
      read_extended(a, begin);
    }
    return true;
  }

 private:
  // Past this only the digits still matter.
  static constexpr unsigned largest_kept = 1000;


  unsigned next_number() {
    bool negative = false;
    if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
      negative = *p_++ == '-';
    unsigned n = p_ == end_ || *p_ == ';' ? not_number : 0;
    for (; p_ != end_ && *p_ != ';'; ++p_) {
      const unsigned digit = static_cast<unsigned char>(*p_) - unsigned{'0'};
      n = digit > 9 || n >= not_number ? not_number
          : n > largest_kept          ? n
                                      : n * 10 + digit;
    }
    more_ = p_ != end_;
    if (more_)
      ++p_;  // the ";"
    return negative && n != 0 ? not_number : n;
  }
  std::string_view text_since(const char *from) const {
    return {from, static_cast<std::size_t>((more_ ? p_ - 1 : p_) - from)};
  }

  // 38 or 48 and its parameters: ";5;N" for an entry of the 256-colour
  // palette, ";2;R;G;B" for a colour itself. Another form is no colour: the
  // 38 stands alone, and the form is read as the next attribute.
  void read_extended(attribute &a, const char *begin) {
    if (!more_) {
      a.kind = attribute::unreadable_color;
      return;
    }
    const char *const form_at = p_;
    const unsigned form = next_number();
    if (form != 5 && form != 2) {
      p_ = form_at;
      more_ = true;
      return;
    }
    const int wanted = form == 5 ? 1 : 3;
    a.given = given_color{};
    int present = 0;
    bool valid = true;
    for (; present < wanted && more_; ++present) {
      const unsigned parameter = next_number();
      valid = valid && parameter <= 255;
      a.given.value[present] = parameter;
    }
    a.text = text_since(begin);
    a.foreground = a.n == 38;
    if (!valid || present != wanted) {
      a.kind = attribute::unreadable_color;
      a.given = given_color{};
      return;
    }
    a.kind = attribute::color;
    a.form = attribute::extended;
    a.given.kind = form == 5 ? given_color::indexed : given_color::direct;
  }

  const char *p_;
  const char *end_;
  bool more_ = true;
};

// A 90-97 or 100-107 of the list's own, not a parameter of 38 or 48.
inline bool has_bright_color(std::string_view list) {
  attribute_reader reader(list);
  attribute a;
  while (reader.next(a))
    if (a.kind == attribute::color && a.form == attribute::bright)
      return true;
  return false;
}

// The first 38 or 48 with the parameters a terminal cannot read, as
// written; empty where there is none.
inline std::string_view first_unreadable_color(std::string_view list) {
  attribute_reader reader(list);
  attribute a;
  while (reader.next(a))
    if (a.kind == attribute::unreadable_color)
      return a.text;
  return {};
}

// Where different colours in front and behind would show as one, the side
// that was mapped to a colour other than its own takes its next nearest,
// the front first: 0 for the front, 1 for the back, -1 for neither (a pair
// given as one colour is kept as given).
inline int side_to_map_again(const given_color &front, const given_color &back, bool shown_alike,
                             bool front_mapped, bool back_mapped) {
  if (!shown_alike || front.kind == given_color::none || back.kind == given_color::none ||
      front.same_color(back))
    return -1;
  return front_mapped ? 0 : back_mapped ? 1 : -1;
}

}  // namespace colors

#endif
