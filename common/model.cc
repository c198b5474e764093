// Decoding of attribute lists into LSCOLORS pairs.
#include "colors.h"

namespace colors {
namespace {

// A token read as a whole decimal number from 0 to 47, or -1 when it is
// anything else.
int attribute_number(std::string_view token) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  if (i == token.size())
    return -1;
  int value = 0;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (c < '0' || c > '9')
      return -1;
    if (value <= 47)  // past 47 only the digits still matter
      value = value * 10 + (c - '0');
  }
  if (value > 47 || (negative && value != 0))
    return -1;
  return value;
}

}  // namespace

color_pair sgr_to_pair(std::string_view value) {
  color_pair pair{'x', 'x'};
  bool bold = false;
  bool underline = false;
  for (;;) {
    const std::size_t semicolon = value.find(';');
    const int n = attribute_number(value.substr(0, semicolon));
    if (n == 1)
      bold = true;
    else if (n == 4)
      underline = true;
    else if (n >= 30 && n <= 37)
      pair.fg = static_cast<char>('a' + (n - 30));
    else if (n >= 40 && n <= 47)
      pair.bg = static_cast<char>('a' + (n - 40));
    if (semicolon == std::string_view::npos)
      break;
    value.remove_prefix(semicolon + 1);
  }
  if (bold)
    pair.fg = ascii_toupper(pair.fg);
  if (underline)
    pair.bg = ascii_toupper(pair.bg);
  return pair;
}

}  // namespace colors
