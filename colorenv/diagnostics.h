// What colorenv says of a database line that gives no entry, in the words
// that both its warnings and --check use.
#ifndef COLORS_DIAGNOSTICS_H
#define COLORS_DIAGNOSTICS_H

#include <cstddef>
#include <cstdio>

#include "colorenv/colordb.h"

namespace colors {

// Writes what is wrong with the line, without where it is or a line end.
void write_problem(std::FILE *out, const db_problem &problem);

// The lines of a reading that give no entry, each counted once.
struct left_out_lines {
  std::size_t count = 0;
  unsigned long long last = 0;

  void note(const db_problem &problem);
  // Whether so many of the lines read give no entry, more than half and at
  // least twenty, that the file is no colour database; a database with a
  // few typos stays one.
  bool are_most_of(unsigned long long lines) const;
};

}  // namespace colors

#endif
