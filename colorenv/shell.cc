// Shell commands that set and export both variables.
#include "colorenv/shell.h"

#include <cerrno>

#include "common/cli.h"
#include "common/depth.h"

namespace colors {

namespace {

// Prints the shell commands that assign and export LS_COLORS and LSCOLORS, either as two fixed
// assignments or as a script that first picks a depth and then the texts for it. Both entry points
// clear errno, write piece by piece under a success flag that stays false once a write fails, then
// call finish_output, whose error takes precedence over the flag. Values go through quote_text,
// which adds no outer quotes: here the prefix and suffix hold them, while the depth scripts add
// them through the writer.
bool write_command(std::FILE *out, std::string_view prefix, std::string_view text,
                   std::string_view suffix, const shell_syntax &shell) {
  bool ok = write_text(out, prefix);
  // quote_text has no way to stop early, so after a failed write the callback still runs for the
  // remaining pieces but writes nothing.
  quote_text(text, shell, [&](std::string_view piece) { ok = ok && write_text(out, piece); });
  return ok && write_text(out, suffix) && std::fputc('\n', out) != EOF;
}

}  // namespace

int write_shell_commands(std::FILE *out, const shell_syntax &shell,
                         std::string_view ls_colors, std::string_view lscolors) {
  // Cleared so that an errno left by earlier work is not reported as the cause of a failure here.
  errno = 0;
  const auto write_ls_colors = [&] {
    return write_command(out, shell.ls_colors_prefix, ls_colors, shell.ls_colors_suffix, shell);
  };
  const auto write_lscolors = [&] {
    return write_command(out, shell.lscolors_prefix, lscolors, shell.lscolors_suffix, shell);
  };
  bool ok;
  if (shell.lscolors_first)
    ok = write_lscolors() && write_ls_colors();
  else
    ok = write_ls_colors() && write_lscolors();
  // Called even when a write has already failed, since its own error is returned first.
  const int flushed = finish_output(out);
  if (flushed != 0)
    return flushed;
  // A failure that left errno at zero becomes EIO, because 0 would tell the caller that all went
  // well.
  return ok ? 0 : (errno != 0 ? errno : EIO);
}

namespace {

// The rule of --depth=auto, the first that applies: COLORTERM truecolor
// or 24bit, or a TERM holding "direct", is 24-bit; a TERM holding
// "256color" 256; TERM linux, dumb, unset or empty, or vt and digits, 8;
// any other 16. Each leaves it in colors_depth.
constexpr std::string_view bourne_pick =
    "case ${COLORTERM-} in truecolor|24bit) colors_depth=24bit;; *) case ${TERM-} in "
    "*direct*) colors_depth=24bit;; *256color*) colors_depth=256;; "
    "''|linux|dumb|vt[0-9]|vt[0-9][0-9]|vt[0-9][0-9][0-9]|vt[0-9][0-9][0-9][0-9]) "
    "colors_depth=8;; *) colors_depth=16;; esac;; esac;\n";

// The C shell stops at a variable that is not set, even in a test that
// guards it, so TERM and COLORTERM are read through eval once they are.
constexpr std::string_view c_shell_pick =
    "set colors_term=''; if ($?TERM) eval 'set colors_term=$TERM:q';\n"
    "set colors_colorterm=''; if ($?COLORTERM) eval 'set colors_colorterm=$COLORTERM:q';\n"
    "set colors_depth=16;\n"
    "if (\"$colors_term\" == '' || \"$colors_term\" == linux || \"$colors_term\" == dumb || "
    "\"$colors_term\" =~ vt[0-9] || \"$colors_term\" =~ vt[0-9][0-9] || "
    "\"$colors_term\" =~ vt[0-9][0-9][0-9] || \"$colors_term\" =~ vt[0-9][0-9][0-9][0-9]) "
    "set colors_depth=8;\n"
    "if (\"$colors_term\" =~ *256color*) set colors_depth=256;\n"
    "if (\"$colors_term\" =~ *direct* || \"$colors_colorterm\" == truecolor || "
    "\"$colors_colorterm\" == 24bit) set colors_depth=24bit;\n";

// In double quotes fish expands an unset variable to an empty string, so no guard is needed, and
// the empty alternative in the last pattern gives an unset TERM depth 8. The first test that
// matches wins.
constexpr std::string_view fish_pick =
    "if contains -- \"$COLORTERM\" truecolor 24bit; or string match -q -- '*direct*' \"$TERM\"; "
    "set -g colors_depth 24bit; else if string match -q -- '*256color*' \"$TERM\"; "
    "set -g colors_depth 256; else if string match -qr -- '^(linux|dumb|vt[0-9]+|)$' \"$TERM\"; "
    "set -g colors_depth 8; else; set -g colors_depth 16; end;\n";

// Carries the failure flag through a long script: after one failed write, text does nothing, so
// calls can follow each other unchecked and ok is read once at the end.
struct writer {
  std::FILE *out;
  const shell_syntax &shell;
  bool ok = true;

  void text(std::string_view t) { ok = ok && write_text(out, t); }
  void quoted(std::string_view t) {
    text("'");
    quote_text(t, shell, [this](std::string_view piece) { text(piece); });
    text("'");
  }
  // The depths of a variant, as the shell's patterns or tests name them.
  void depths(unsigned mask, std::string_view between, std::string_view before,
              std::string_view after) {
    bool first = true;
    // Bit i of mask selects depth_names[i]. With bits 0 and 2 set and "|" between, this writes the
    // first name, a bar and the third name; a mask of zero writes nothing.
    for (std::size_t i = 0; i < depth_count; ++i)
      if ((mask >> i & 1) != 0) {
        if (!first)
          text(between);
        text(before);
        text(depth_names[i]);
        text(after);
        first = false;
      }
  }
};

}  // namespace

int write_depth_commands(std::FILE *out, const shell_syntax &shell,
                         const depth_variant *variants, std::size_t count) {
  errno = 0;
  writer w{out, shell};
  // True when all variants share one LSCOLORS, as a single variant does. variants[0] is then read
  // below, so count must be at least 1.
  bool one_lscolors = true;
  for (std::size_t i = 1; i < count; ++i)
    one_lscolors = one_lscolors && variants[i].lscolors == variants[0].lscolors;
  const auto lscolors_once = [&] {
    // write_command bypasses the writer, so its result is folded into w.ok by hand to keep one
    // flag for the whole script.
    w.ok = w.ok && write_command(out, shell.lscolors_prefix, variants[0].lscolors,
                                 shell.lscolors_suffix, shell);
  };
  if (shell.lscolors_first && one_lscolors)
    lscolors_once();
  switch (shell.family) {
  case shell_family::bourne:
    w.text(bourne_pick);
    w.text("case $colors_depth in ");
    for (std::size_t i = 0; i < count; ++i) {
      // The last variant is the catch-all, whatever its mask says, so some arm matches any depth.
      if (i + 1 == count)
        w.text("*");
      else
        w.depths(variants[i].depths, "|", "", "");
      w.text(") LS_COLORS=");
      w.quoted(variants[i].ls_colors);
      if (!one_lscolors) {
        w.text("; LSCOLORS=");
        w.quoted(variants[i].lscolors);
      }
      w.text(";; ");
    }
    // LSCOLORS is exported here only if the arms assigned it; otherwise lscolors_once writes the
    // export along with the assignment.
    w.text(one_lscolors ? "esac;\nexport LS_COLORS;\nunset colors_depth;\n"
                        : "esac;\nexport LS_COLORS;\nexport LSCOLORS;\nunset colors_depth;\n");
    break;
  case shell_family::c_shell: {
    w.text(c_shell_pick);
    // tcsh draws with the variable set last: LSCOLORS first.
    const auto set_each = [&](std::string_view variable, bool lscolors) {
      // One "if" line for each variant, with a test for each of its depths joined by "||". There
      // is no catch-all here, so the masks together must cover every depth that the pick can set,
      // or the variable is left as it was.
      for (std::size_t i = 0; i < count; ++i) {
        w.text("if (");
        w.depths(variants[i].depths, " || ", "$colors_depth == ", "");
        w.text(") setenv ");
        w.text(variable);
        w.text(" ");
        w.quoted(lscolors ? variants[i].lscolors : variants[i].ls_colors);
        w.text(";\n");
      }
    };
    if (!one_lscolors)
      set_each("LSCOLORS", true);
    set_each("LS_COLORS", false);
    w.text("unset colors_term colors_colorterm colors_depth;\n");
    break;
  }
  case shell_family::fish:
    w.text(fish_pick);
    w.text("switch $colors_depth;");
    for (std::size_t i = 0; i < count; ++i) {
      w.text(" case ");
      if (i + 1 == count)
        w.text("'*'");
      else
        w.depths(variants[i].depths, " ", "", "");
      w.text("; set -gx LS_COLORS ");
      w.quoted(variants[i].ls_colors);
      if (!one_lscolors) {
        w.text("; set -gx LSCOLORS ");
        w.quoted(variants[i].lscolors);
      }
      w.text(";");
    }
    w.text(" end;\nset -e colors_depth;\n");
    break;
  }
  if (!shell.lscolors_first && one_lscolors)
    lscolors_once();
  const int flushed = finish_output(out);
  if (flushed != 0)
    return flushed;
  return w.ok ? 0 : (errno != 0 ? errno : EIO);
}

}  // namespace colors
