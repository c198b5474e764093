// colorenv --check: reads a database as colorenv does and lists, in the
// FILE:LINE: form that editors and CI logs understand, each thing in it that
// a user may not mean.
#ifndef COLORS_CHECK_H
#define COLORS_CHECK_H

#include <cstdio>

#include "common/background.h"
#include "common/depth.h"
#include "common/lscolors.h"

namespace colors {

struct check_result {
  int error = 0;        // of a failed read or allocation, or 0
  bool warned = false;  // a warning was written; notes alone do not count
};

// Reads the database from fd, naming it file, and writes to out one line
// for each line left out, unknown word, key set again and length past what
// Linux takes (warnings), and for each colour or attribute of the eleven
// kinds that LSCOLORS cannot show (notes). Below 24bit, what the readers
// and LSCOLORS make of the colours is told of what the depth writes.
// With a background, a note for each entry whose colour does not read on
// it, or whose front and back do not read on each other, and one line that
// sums them up.
check_result check_color_db(int fd, const char *file, std::FILE *out, bsd_ls ls,
                            color_depth depth = color_depth::direct,
                            const background *bg = nullptr);

}  // namespace colors

#endif
