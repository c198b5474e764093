// Taking off what a pasted value carries around it.
#include "colorconv/pasted.h"

#include "common/text.h"

namespace colors {
namespace {

bool take_prefix(std::string_view &text, std::string_view prefix) {
  if (text.size() < prefix.size() || std::string_view(text.data(), prefix.size()) != prefix)
    return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

std::string_view unwrap_pasted_value(std::string_view value) {
  take_prefix(value, byte_order_mark);
  if (!value.empty() && value.back() == '\r')
    value.remove_suffix(1);
  std::string_view named = value;
  take_prefix(named, "export ");
  if (take_prefix(named, "LS_COLORS=") || take_prefix(named, "LSCOLORS="))
    value = named;
  if (value.size() >= 2 && (value[0] == '\'' || value[0] == '"') && value.back() == value[0]) {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

}  // namespace colors
