// What a terminal shows text in, read from the SGR sequences before it: the
// tests of ls, of the other readers and of --show compare looks, not bytes.
#ifndef COLORS_TESTS_LOOKS_H
#define COLORS_TESTS_LOOKS_H

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a terminal shows text in: colours as palette entries (30-37 and
// 38;5;0-7 are one, 90-97 are 8-15), 24-bit colours past 255, -1 the
// default; and the attributes.
struct look {
  long fg = -1, bg = -1;
  bool bold = false, underline = false, dim = false, italic = false, blink = false,
       reverse = false;
  bool operator==(const look &o) const {
    return fg == o.fg && bg == o.bg && bold == o.bold && underline == o.underline &&
           dim == o.dim && italic == o.italic && blink == o.blink && reverse == o.reverse;
  }
};

std::ostream &operator<<(std::ostream &out, const look &l) {
  out << "fg " << l.fg << " bg " << l.bg;
  for (const auto &[on, name] : {std::pair{l.bold, " bold"}, {l.underline, " underline"},
                                 {l.dim, " dim"}, {l.italic, " italic"}, {l.blink, " blink"},
                                 {l.reverse, " reverse"}})
    if (on)
      out << name;
  return out;
}

// The numbers of an SGR sequence, ';' or ':' between them, applied to l.
void apply_sgr(const std::string &params, look &l) {
  std::vector<long> n;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(params.find_first_of(";:", start), params.size());
    n.push_back(end == start ? 0 : std::atol(params.substr(start, end - start).c_str()));
    if (end == params.size())
      break;
    start = end + 1;
  }
  for (std::size_t i = 0; i < n.size(); ++i) {
    const long v = n[i];
    if (v == 38 || v == 48) {
      long color = -1;
      if (i + 2 < n.size() && n[i + 1] == 5) {
        color = n[i + 2];
        i += 2;
      } else if (i + 4 < n.size() && n[i + 1] == 2) {
        color = 256 + (n[i + 2] << 16) + (n[i + 3] << 8) + n[i + 4];
        i += 4;
      }
      (v == 38 ? l.fg : l.bg) = color;
    } else if (v == 0) l = look{};
    else if (v == 1) l.bold = true;
    else if (v == 2) l.dim = true;
    else if (v == 3) l.italic = true;
    else if (v == 4) l.underline = true;
    else if (v == 5) l.blink = true;
    else if (v == 7) l.reverse = true;
    else if (v == 22) l.bold = l.dim = false;
    else if (v == 23) l.italic = false;
    else if (v == 24) l.underline = false;
    else if (v == 25) l.blink = false;
    else if (v == 27) l.reverse = false;
    else if (v >= 30 && v <= 37) l.fg = v - 30;
    else if (v == 39) l.fg = -1;
    else if (v >= 40 && v <= 47) l.bg = v - 40;
    else if (v == 49) l.bg = -1;
    else if (v >= 90 && v <= 97) l.fg = v - 90 + 8;
    else if (v >= 100 && v <= 107) l.bg = v - 100 + 8;
  }
}

// Each character of a line with the look it is shown in, the SGR
// sequences before it applied.
inline std::vector<std::pair<char, look>> cells_of(const std::string &line) {
  std::vector<std::pair<char, look>> cells;
  look current;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < line.size() && line[j] != 'm')
        ++j;
      apply_sgr(line.substr(i + 2, j - i - 2), current);
      i = j;
    } else {
      cells.emplace_back(line[i], current);
    }
  }
  return cells;
}

}  // namespace

#endif
