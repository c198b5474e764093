// What a terminal shows text in, read from the SGR sequences before it: the
// tests of the programs' readers and of --show compare looks, not bytes.
#ifndef COLORS_TESTS_LOOKS_H
#define COLORS_TESTS_LOOKS_H

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a terminal shows a name in.
struct look {
  int fg = -1, bg = -1;  // -1 the default colour
  bool bold = false, underline = false;
  bool operator==(const look &o) const {
    return fg == o.fg && bg == o.bg && bold == o.bold && underline == o.underline;
  }
};

std::ostream &operator<<(std::ostream &out, const look &l) {
  return out << "fg " << l.fg << " bg " << l.bg << (l.bold ? " bold" : "")
             << (l.underline ? " underline" : "");
}

void apply_sgr(const std::string &params, look &l) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(params.find(';', start), params.size());
    const int n = end == start ? 0 : std::atoi(params.substr(start, end - start).c_str());
    if (n == 0) l = look{};
    else if (n == 1) l.bold = true;
    else if (n == 4) l.underline = true;
    else if (n == 22) l.bold = false;
    else if (n == 24) l.underline = false;
    else if (n >= 30 && n <= 37) l.fg = n - 30;
    else if (n == 39) l.fg = -1;
    else if (n >= 40 && n <= 47) l.bg = n - 40;
    else if (n == 49) l.bg = -1;
    if (end == params.size())
      return;
    start = end + 1;
  }
}

// Each character of a line with the look it is shown in, the SGR
// sequences before it applied.
std::vector<std::pair<char, look>> cells_of(const std::string &line) {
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
