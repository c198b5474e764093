// What the C-shell commands must not give tcsh, and what colorenv and
// --check say of it. tcsh refuses an LS_COLORS with a key it does not know,
// even from a parent shell, and stops the start-up file that sets it: the
// only such key a database writes is CLRTOEOL's cl. Its ls-F writes LINK
// target to the terminal as an escape sequence (ESC [ t, a window command,
// then "argetm"). The C-shell commands leave both out.
#ifndef COLORS_C_SHELL_H
#define COLORS_C_SHELL_H

#include <cstdio>
#include <string_view>

#include "colorenv/colordb.h"
#include "common/cli.h"
#include "common/text_buffer.h"

namespace colors {

// Whether the entry of this key and value is left out for tcsh.
bool is_left_out_for_tcsh(std::string_view key, std::string_view value);

// Appends the LS_COLORS text without those entries to out. False when
// memory ran out.
bool for_tcsh(std::string_view ls_colors, text_buffer &out);

// The lines a run leaves out for tcsh: as only the last entry of a key is
// written, only the last line of each is told of, in line order.
struct left_out_for_tcsh {
  // The lines of the last CLRTOEOL and of a LINK target no later LINK
  // overrides, or 0.
  unsigned long long clrtoeol_line = 0, link_target_line = 0;

  void note(const db_entry &entry);
  // A warning for each on err, as prog, of the database named file.
  void report(std::FILE *err, std::string_view prog, const char *file,
              message_limit &limit) const;
};

// --check's warning for the entry of key (cl or ln), after FILE:LINE.
void write_left_out_for_tcsh(std::FILE *out, std::string_view key);

}  // namespace colors

#endif
