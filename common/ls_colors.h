// Walking the entries of an LS_COLORS value, the one rule every mode of
// both programs reads them by: entries are split at every ':', empty ones
// are skipped, the key is what comes before the first '=', and the value
// is the first run of bytes after it that holds no white space.
#ifndef COLORS_LS_COLORS_H
#define COLORS_LS_COLORS_H

#include <string_view>

namespace colors {

struct ls_colors_entry {
  std::string_view text;   // the whole entry, between its ':'s
  std::string_view key;    // the whole entry when it holds no '='
  std::string_view value;  // empty when it holds no '='
  bool has_equals = false;
  // What follows the '=' holds white space, which GNU ls writes to the
  // terminal as it stands; value is then not all of it.
  bool white_space = false;
};

// Takes the next entry off the front of rest; false when none is left.
bool next_ls_colors_entry(std::string_view &rest, ls_colors_entry &entry);

}  // namespace colors

#endif
