// Decoding of attribute lists into LSCOLORS pairs.
#include "colors.h"

namespace colors {
namespace {

// What a whole token does to the pair.
void apply_attribute(unsigned n, color_pair &pair, bool &bold,
                     bool &underline) {
  if (n == 1)
    bold = true;
  else if (n == 4)
    underline = true;
  else if (n - 30 <= 7)
    pair.fg = static_cast<char>('a' + (n - 30));
  else if (n - 40 <= 7)
    pair.bg = static_cast<char>('a' + (n - 40));
}

// Marks a token that is not a whole number from 0 to 47.
constexpr unsigned not_attribute = 100;

}  // namespace

// Each ";"-separated token is a decimal number with an optional sign;
// negative numbers and anything past 47 do nothing.
color_pair sgr_to_pair(std::string_view value) {
  color_pair pair{'x', 'x'};
  bool bold = false;
  bool underline = false;
  const char *p = value.data();
  const char *const end = p + value.size();
  for (;;) {
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
      negative = *p++ == '-';
    unsigned n = p == end || *p == ';' ? not_attribute : 0;
    for (; p != end && *p != ';'; ++p) {
      const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
      // Past 47 only the digits still matter.
      n = digit > 9 || n > 47 ? not_attribute : n * 10 + digit;
    }
    if (!negative)  // "-0" is 0, which changes nothing either
      apply_attribute(n, pair, bold, underline);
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
