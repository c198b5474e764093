// What colorenv says of a database line that gives no entry, in the words
// that both its warnings and --check use.
#ifndef COLORS_DIAGNOSTICS_H
#define COLORS_DIAGNOSTICS_H

#include <cstdio>

#include "colorenv/colordb.h"

namespace colors {

// Writes what is wrong with the line, without where it is or a line end.
void write_problem(std::FILE *out, const db_problem &problem);

}  // namespace colors

#endif
