// The list that --check writes: one line a finding, FILE:LINE: severity:
// what, in the form that editors and CI logs understand, and a limit on
// how many are shown.
#ifndef COLORS_CHECK_LIST_H
#define COLORS_CHECK_LIST_H

#include <cstdio>

#include "common/cli.h"

namespace colors {

// A warning says that the database may not do what was meant, and makes
// --check's status 1; a note tells what some reader makes of it.
enum class severity : unsigned char { warning, note };

struct check_list {
  const char *file;
  std::FILE *out;
  bool warned = false;
  message_limit limit;

  // Begins a line of the list, for the caller to finish; false when it is
  // held back.
  bool start(unsigned long long line, severity level) {
    warned = warned || level == severity::warning;
    if (!limit.admit())
      return false;
    std::fprintf(out, "%s:%llu: %s: ", file, line, level == severity::warning ? "warning" : "note");
    return true;
  }
};

}  // namespace colors

#endif
