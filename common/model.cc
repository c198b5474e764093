// Decoding of attribute lists into LSCOLORS pairs.
#include "colors.h"

namespace colors {
namespace {

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Reads the token at p as a whole decimal number from 0 to 47 with an
// optional sign; -1 when it is anything else. Leaves p at the ";" that ends
// the token, or at end.
int read_attribute(const char *&p, const char *end) {
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-'))
    negative = *p++ == '-';
  const char *const digits = p;
  int value = 0;
  for (; p != end && is_digit(*p); ++p)
    if (value <= 47)  // past 47 only the digits still matter
      value = value * 10 + (*p - '0');
  const bool whole = p != digits && (p == end || *p == ';');
  while (p != end && *p != ';')
    ++p;
  if (!whole || value > 47 || (negative && value != 0))
    return -1;
  return value;
}

}  // namespace

color_pair sgr_to_pair(std::string_view value) {
  color_pair pair{'x', 'x'};
  bool bold = false;
  bool underline = false;
  const char *p = value.data();
  const char *const end = p + value.size();
  for (;;) {
    const int n = read_attribute(p, end);
    if (n == 1)
      bold = true;
    else if (n == 4)
      underline = true;
    else if (n >= 30 && n <= 37)
      pair.fg = static_cast<char>('a' + (n - 30));
    else if (n >= 40 && n <= 47)
      pair.bg = static_cast<char>('a' + (n - 40));
    if (p == end)
      break;
    ++p;  // the ";"
  }
  if (bold)
    pair.fg = ascii_toupper(pair.fg);
  if (underline)
    pair.bg = ascii_toupper(pair.bg);
  return pair;
}

}  // namespace colors
