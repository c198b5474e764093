// Checks shared by the fuzz targets: each property that must hold of every
// result, whatever the input, aborts the run when it fails.
#ifndef COLORS_FUZZ_PROPERTIES_H
#define COLORS_FUZZ_PROPERTIES_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "colordb.h"
#include "colors.h"
#include "convert.h"
#include "shell.h"

namespace fuzz {

inline void require(bool holds, const char *what) {
  if (!holds) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
  }
}

inline bool is_designator(char c) {
  return (c >= 'a' && c <= 'h') || (c >= 'A' && c <= 'H') || c == 'x' || c == 'X';
}

inline bool all_designators(std::string_view text) {
  return std::all_of(text.begin(), text.end(), is_designator);
}

inline void require_lscolors(std::string_view text) {
  require(text.size() == 22, "an LSCOLORS result is 22 bytes");
  require(all_designators(text), "an LSCOLORS result holds only designators");
}

inline void require_ls_colors(std::string_view text) {
  require(text.empty() || text.back() == ':', "an LS_COLORS result ends in ':'");
  require(text.find('\0') == std::string_view::npos, "an LS_COLORS result holds no NUL");
}

inline std::string_view as_text(const unsigned char *data, std::size_t size) {
  return {reinterpret_cast<const char *>(data), size};
}

}  // namespace fuzz

#endif
