// What a value may be, the one rule by which the database reader leaves a
// line out and colorconv says why GNU ls cannot read an entry: the checks
// in their order, and the words of what they find.
#ifndef COLORS_VALUE_RULES_H
#define COLORS_VALUE_RULES_H

#include <cstddef>
#include <string_view>

#include "common/keywords.h"

namespace colors {

enum class value_fault : unsigned char {
  none,
  bad_escape,      // a code's '\\' or '^' that GNU ls cannot read
  not_attributes,  // a byte that is not a digit or ';'
  bad_color,       // a 38 or 48 that no terminal reads; the entry is kept
};

struct value_check {
  value_fault fault = value_fault::none;
  std::size_t at = 0;      // of bad_escape and not_attributes: the byte at fault
  std::string_view color;  // of bad_color: the colour as written
};

// A code's value is read for its escapes; a link's may be the word target;
// every other value is an attribute list, whose extended colours must have
// their parameters. A caller that has seen digits and ';' alone in the
// value says so, and its bytes are not read again.
value_check check_value(std::string_view value, value_rule rule, bool digits_only = false);

// Where the first escape stands that GNU ls cannot read, or npos: a '\\'
// at the end, which would take the '=' or ':' after it, or a '^' that is
// not followed by a character from '@' to '~' or by '?'.
std::size_t bad_escape(std::string_view word);

// The words of the faults, each with one %.*s: the byte, or the colour.
inline constexpr char not_a_digit_text[] = "'%.*s' is not a digit or ';'";
inline constexpr char no_colour_text[] =
    "'%.*s' is no colour: 38;5 and 48;5 take one number, 38;2 and 48;2 three, each from 0 to 255";

}  // namespace colors

#endif
