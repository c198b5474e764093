// colorconv --database: a colour database that gives a value back, for a
// person to keep and change instead of the value itself.
#ifndef COLORS_DATABASE_H
#define COLORS_DATABASE_H

#include <cstdio>
#include <string_view>

#include "colorconv/unreadable.h"
#include "common/lscolors.h"
#include "common/model.h"

namespace colors {

// Told of each entry of an LS_COLORS value that no database line can
// carry, with why.
struct left_out_listener {
  void (*left_out)(void *context, std::string_view entry, const entry_fault &why);
  void *context;
};

// Writes a database whose LS_COLORS is the value's, entry for entry, but
// for what is left out. Returns 0 or the error number of a failed write.
int write_ls_colors_database(std::FILE *out, std::string_view ls_colors,
                             const left_out_listener &listener);

// Writes a database whose LS_COLORS draws what ls draws for these letters.
int write_lscolors_database(std::FILE *out, const lscolors_text &letters, bsd_ls ls);

}  // namespace colors

#endif
