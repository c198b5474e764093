// Shell commands that set and export both variables.
#include "colorenv/shell.h"

#include <cerrno>

#include "common/cli.h"

namespace colors {

namespace {

bool write_command(std::FILE *out, std::string_view prefix, std::string_view text,
                   std::string_view suffix, const shell_syntax &shell) {
  bool ok = write_text(out, prefix);
  quote_text(text, shell, [&](std::string_view piece) { ok = ok && write_text(out, piece); });
  return ok && write_text(out, suffix) && std::fputc('\n', out) != EOF;
}

}  // namespace

int write_shell_commands(std::FILE *out, const shell_syntax &shell,
                         std::string_view ls_colors, std::string_view lscolors) {
  errno = 0;
  const bool ok =
      write_command(out, shell.ls_colors_prefix, ls_colors, shell.ls_colors_suffix, shell) &&
      write_command(out, shell.lscolors_prefix, lscolors, shell.lscolors_suffix, shell);
  const int flushed = finish_output(out);
  if (flushed != 0)
    return flushed;
  return ok ? 0 : (errno != 0 ? errno : EIO);
}

}  // namespace colors
