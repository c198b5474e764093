// What keeps an LS_COLORS entry from being read as it is meant, by GNU ls
// and by colorconv: the words of the warnings that every mode gives.
#ifndef COLORS_UNREADABLE_H
#define COLORS_UNREADABLE_H

#include <string_view>

#include "common/ls_colors.h"

namespace colors {

struct entry_fault {
  const char *format = nullptr;  // with one %.*s, for word; null for none
  std::string_view word;
  bool leaves_out = false;  // no database line can carry the entry
  const char *lead = "";    // the words before format's
};

entry_fault fault_of_entry(const ls_colors_entry &entry);

}  // namespace colors

#endif
