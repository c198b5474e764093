// The faults of an LS_COLORS entry.
#include "colorconv/unreadable.h"

#include "common/keywords.h"
#include "common/text.h"
#include "common/value_rules.h"

namespace colors {

namespace {

// The words every refusal begins with.
#define COLORS_REFUSED "GNU ls reads no colour at all from a value that holds it"

bool is_quote(char c) { return c == '\'' || c == '"'; }

}  // namespace

// GNU ls reads an entry as a pattern ('*' up to a '=') or as two bytes, a
// '=' and a value; the two bytes must be one of its keys.
entry_fault refusal_of_entry(const ls_colors_entry &entry) {
  if (!entry.has_equals)
    return {"it is not key=value: " COLORS_REFUSED "%.*s", {}, true};
  const std::string_view key = entry.key;
  if (!key.empty() && key[0] == '*')
    return {};
  if (is_ls_colors_key(key))
    return {};
  // No database line writes what GNU ls cannot read: --database leaves
  // each of these out.
  if (key.size() == 2) {
    const char lower[] = {ascii_tolower(key[0]), ascii_tolower(key[1])};
    const db_keyword *row = keyword_for_key(std::string_view(lower, 2));
    if (row != nullptr)
      return {COLORS_REFUSED ": its keys are lower case, as '%.*s'", row->code, true};
    return {COLORS_REFUSED ": '%.*s' is no key it knows", key, true};
  }
  if (key.empty())
    return {COLORS_REFUSED ": a key is two letters, a pattern begins with '*'%.*s", {}, true};
  if (key[0] == '.')
    return {COLORS_REFUSED ": write '*%.*s' for the names that end in it", entry.text, true};
  if (is_quote(key[0]))
    return {COLORS_REFUSED ": take off the quote pasted with it%.*s", {}, true};
  if (key.size() >= 6 && std::string_view(key.data(), 6) == "export")
    return {COLORS_REFUSED ": take off the export pasted with it%.*s", {}, true};
  return {COLORS_REFUSED ": a key is two letters, a pattern begins with '*'%.*s", {}, true};
}

bool gnu_ls_refuses(std::string_view ls_colors) {
  std::string_view text;
  while (next_entry_text(ls_colors, text))
    if (!gnu_ls_takes(text))
      return true;
  return false;
}

entry_fault fault_of_entry(const ls_colors_entry &entry) {
  const entry_fault refused = refusal_of_entry(entry);
  if (refused.format != nullptr)
    return refused;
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
