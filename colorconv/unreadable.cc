// The faults of an LS_COLORS entry.
#include "colorconv/unreadable.h"

#include "common/keywords.h"
#include "common/value_rules.h"

namespace colors {

entry_fault fault_of_entry(const ls_colors_entry &entry) {
  if (!entry.has_equals)
    return {"it is not key=value", {}, true};
  const value_check check = check_value(entry.value, rule_of_key(entry.key));
  switch (check.fault) {
  case value_fault::none:
    break;
  case value_fault::bad_escape:
    return {"GNU ls cannot read the escapes in its value", {}, true};
  case value_fault::not_attributes:
    return {not_a_digit_text, std::string_view(entry.value.data() + check.at, 1), true,
            "its value is not an attribute list: "};
  case value_fault::bad_color:
    return {no_colour_text, check.color, false};
  }
  return {};
}

}  // namespace colors
