// The faults of an LS_COLORS entry.
#include "colorconv/unreadable.h"

#include "common/attribute_list.h"
#include "common/keywords.h"
#include "common/model.h"

namespace colors {

entry_fault fault_of_entry(const ls_colors_entry &entry) {
  if (!entry.has_equals)
    return {"it is not key=value", {}, true};
  const value_rule rule = rule_of_key(entry.key);
  const std::string_view value = entry.value;
  if (rule == value_rule::code)
    return bad_escape(value) == std::string_view::npos
               ? entry_fault{}
               : entry_fault{"GNU ls cannot read the escapes in its value", {}, true};
  if (rule == value_rule::link && value == "target")
    return {};
  const std::size_t at = attribute_list_end(value);
  if (at != value.size())
    return {"its value is not an attribute list: '%.*s' is not a digit or ';'",
            std::string_view(value.data() + at, 1), true};
  const std::string_view bad_color = first_unreadable_color(value);
  if (!bad_color.empty())
    return {"'%.*s' is no colour: 38;5 and 48;5 take one number, 38;2 and 48;2 three, each "
            "from 0 to 255",
            bad_color, false};
  return {};
}

}  // namespace colors
