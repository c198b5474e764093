// The C shell's rules for LS_COLORS, and their messages.
#include "colorenv/c_shell.h"

#include <cstring>

#include "common/ls_colors.h"

namespace colors {

// Keeps out of an LS_COLORS text the entries that tcsh must not get, and remembers which database
// lines they came from. for_tcsh filters a finished text through the test here, and note puts LINK
// lines to the same test. note has to see the entries in file order, and report comes after the
// last of them.
bool is_left_out_for_tcsh(std::string_view key, std::string_view value) {
  return key == "cl" || (key == "ln" && value == "target");
}

bool for_tcsh(std::string_view ls_colors, text_buffer &out) {
  ls_colors_entry entry;
  while (next_ls_colors_entry(ls_colors, entry)) {
    if (is_left_out_for_tcsh(entry.key, entry.value))
      continue;
    // The extra byte is for the ':' that ends each entry kept, the last included: "cl=0:di=01;34"
    // becomes "di=01;34:".
    char *p = out.reserve(entry.text.size() + 1);
    if (p == nullptr)
      return false;
    std::memcpy(p, entry.text.data(), entry.text.size());
    p[entry.text.size()] = ':';
    out.commit(entry.text.size() + 1);
  }
  return true;
}

void left_out_for_tcsh::note(const db_entry &entry) {
  if (entry.row == nullptr)
    return;
  if (entry.row->code == "cl")
    clrtoeol_line = entry.line;
  else if (entry.row->code == "ln")
    link_target_line = is_left_out_for_tcsh(entry.row->code, entry.value) ? entry.line : 0;
}

void left_out_for_tcsh::report(std::FILE *err, std::string_view prog, const char *file,
                               message_limit &limit) const {
  const auto clrtoeol = [&] {
    if (clrtoeol_line != 0 && limit.admit())
      print_warning(err, prog,
                    "%s:%llu: CLRTOEOL is left out of the C-shell commands: tcsh stops at its "
                    "key cl, which it does not know; GNU ls then uses its own",
                    file, clrtoeol_line);
  };
  const auto link_target = [&] {
    if (link_target_line != 0 && limit.admit())
      print_warning(err, prog,
                    "%s:%llu: LINK target is left out of the C-shell commands: tcsh's ls-F "
                    "writes it to the terminal as an escape sequence; GNU ls then uses its own "
                    "colour for links",
                    file, link_target_line);
  };
  if (clrtoeol_line < link_target_line) {
    clrtoeol();
    link_target();
  } else {
    link_target();
    clrtoeol();
  }
}

void write_left_out_for_tcsh(std::FILE *out, std::string_view key) {
  if (key == "cl")
    std::fputs("CLRTOEOL sets cl, which tcsh does not know: it refuses such an LS_COLORS, even "
               "from a parent shell, and stops a start-up file that sets it (colorenv -c leaves "
               "it out)\n", out);
  else
    std::fputs("LINK target: tcsh's ls-F writes it to the terminal as an escape sequence, even "
               "from a parent shell's LS_COLORS (colorenv -c leaves it out)\n", out);
}

}  // namespace colors
