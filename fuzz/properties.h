// Checks shared by the fuzz targets: each property that must hold of every
// result, whatever the input, aborts the run when it fails.
#ifndef COLORS_FUZZ_PROPERTIES_H
#define COLORS_FUZZ_PROPERTIES_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "colorenv/colordb.h"
#include "common/lscolors.h"
#include "common/model.h"
#include "common/text.h"
#include "colorconv/convert.h"
#include "colorenv/shell.h"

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

// Whether GNU ls reads every escape of a key or code value: no '\\' at the
// end, and every '^' followed by '@' to '~' or '?'.
inline bool escapes_readable(std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '\\' && word[i] != '^')
      continue;
    if (i + 1 == word.size())
      return false;
    const char next = word[i + 1];
    if (word[i] == '^' && !(next >= '@' && next <= '~') && next != '?')
      return false;
    ++i;
  }
  return true;
}

// An LS_COLORS text that GNU ls reads without a warning, and that makes it
// write no escape sequence but SGR apart from its own codes.
inline void require_readable_by_gnu_ls(std::string_view text) {
  while (!text.empty()) {
    const std::size_t colon = text.find(':');
    const std::string_view entry(text.data(), colon);
    text.remove_prefix(colon + 1);
    const std::size_t equals = entry.find('=');
    require(equals != std::string_view::npos && equals > 0, "an entry has a key and '='");
    const std::string_view key(entry.data(), equals);
    const std::string_view value(entry.data() + equals + 1, entry.size() - equals - 1);
    if (key[0] == '*') {
      require(escapes_readable(key), "a pattern's escapes are readable");
    } else {
      require(key.size() == 2, "a key has two letters");
    }
    if (key == "lc" || key == "rc" || key == "ec" || key == "cl") {
      require(escapes_readable(value), "a code's escapes are readable");
      continue;
    }
    if (key == "ln" && value == "target")
      continue;
    require(std::all_of(value.begin(), value.end(),
                        [](char c) { return (c >= '0' && c <= '9') || c == ';'; }),
            "a value is digits and ';'");
  }
}

inline std::string_view as_text(const unsigned char *data, std::size_t size) {
  return {reinterpret_cast<const char *>(data), size};
}

}  // namespace fuzz

#endif
