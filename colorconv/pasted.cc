// Taking off what a pasted value carries around it.
#include "colorconv/pasted.h"

#include "common/text.h"

namespace colors {
namespace {

// Byte by byte: the words are short, and a call to memcmp would be the
// first at every start, whose binding costs more than the comparison.
bool same_bytes(const char *a, std::string_view b) {
  for (std::size_t i = 0; i < b.size(); ++i)
    if (a[i] != b[i])
      return false;
  return true;
}

bool take_prefix(std::string_view &text, std::string_view prefix) {
  if (text.size() < prefix.size() || !same_bytes(text.data(), prefix))
    return false;
  text.remove_prefix(prefix.size());
  return true;
}

bool take_suffix(std::string_view &text, std::string_view suffix) {
  if (text.size() < suffix.size() || !same_bytes(text.data() + text.size() - suffix.size(), suffix))
    return false;
  text.remove_suffix(suffix.size());
  return true;
}

void take_trailing_white(std::string_view &text) {
  while (!text.empty() && is_space(text.back()))
    text.remove_suffix(1);
}

bool is_quoted(std::string_view text) {
  return text.size() >= 2 && (text[0] == '\'' || text[0] == '"') && text.back() == text[0];
}

bool take_leading_white(std::string_view &text) {
  const std::size_t size = text.size();
  while (!text.empty() && is_space(text.front()))
    text.remove_prefix(1);
  return text.size() != size;
}

// "export" and the white space after it, of any kind.
bool take_export(std::string_view &text) {
  std::string_view rest = text;
  if (!take_prefix(rest, "export") || !take_leading_white(rest))
    return false;
  text = rest;
  return true;
}

// What ends the command that sets the variable: a ";", and an "export NAME"
// after it, with any white space between. False, with text as it was, when
// there is neither.
bool take_command_end(std::string_view &text) {
  std::string_view rest = text;
  take_trailing_white(rest);
  if (take_suffix(rest, "LS_COLORS") || take_suffix(rest, "LSCOLORS")) {
    const std::size_t named = rest.size();
    take_trailing_white(rest);
    if (rest.size() == named || !take_suffix(rest, "export"))
      return false;
    take_trailing_white(rest);
    if (!take_suffix(rest, ";"))
      return false;
  } else if (!take_suffix(rest, ";")) {
    return false;
  }
  take_trailing_white(rest);
  text = rest;
  return true;
}

}  // namespace

std::string_view unwrap_pasted_value(std::string_view value) {
  take_prefix(value, byte_order_mark);
  if (!value.empty() && value.back() == '\r')
    value.remove_suffix(1);
  std::string_view named = value;
  take_export(named);
  const bool has_name = take_prefix(named, "LS_COLORS=") || take_prefix(named, "LSCOLORS=");
  if (has_name)
    value = named;
  // A ";" ends a value only where the value is a command: after the name,
  // or after quotes. An attribute list may itself end in ";".
  std::string_view command = value;
  if (take_command_end(command) && (has_name || is_quoted(command)))
    value = command;
  if (is_quoted(value)) {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

}  // namespace colors
