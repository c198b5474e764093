// The rule of what a value may be.
#include "common/value_rules.h"

#include "common/attribute_list.h"

namespace colors {

// The rule picks the check, and the first fault ends it: a code goes to bad_escape alone, while
// colours are examined only once the whole value has passed as digits and ';'.
value_check check_value(std::string_view value, value_rule rule, bool digits_only) {
  value_check check;
  if (rule == value_rule::code) {
    check.at = bad_escape(value);
    // A readable code leaves at as npos, so fault alone tells the outcome.
    if (check.at != std::string_view::npos)
      check.fault = value_fault::bad_escape;
    return check;
  }
  if (rule == value_rule::link && value == "target")
    return check;
  check.at = digits_only ? value.size() : attribute_list_end(value);
  if (check.at != value.size()) {
    check.fault = value_fault::not_attributes;
    return check;
  }
  check.color = first_unreadable_color(value);
  if (!check.color.empty())
    check.fault = value_fault::bad_color;
  return check;
}

std::size_t bad_escape(std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '\\' && word[i] != '^')
      continue;
    if (i + 1 == word.size())
      return i;
    const char next = word[i + 1];
    if (word[i] == '^' && !(next >= '@' && next <= '~') && next != '?')
      return i;
    // Skips the escaped character, so the second of two backslashes ending a word is not taken for
    // an unfinished escape.
    ++i;
  }
  return std::string_view::npos;
}

}  // namespace colors
