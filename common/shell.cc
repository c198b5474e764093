// Shell commands that set and export both variables.
#include "colors.h"

#include <cerrno>
#include <cstring>

namespace colors {

// Turns the two values into one command line each, with the prefix and suffix of the chosen shell
// around the quoted text. Both the stream writer and shell_quote run on quote_pieces, so they
// escape alike. The opening and closing quotes belong to the prefix and suffix, so shell_quote
// returns text without them.
const shell_syntax bourne_syntax = {
    "LS_COLORS='", "';\nexport LS_COLORS;", "LSCOLORS='", "';\nexport LSCOLORS;",
    false};

// The ";" lets eval join the lines of a command substitution into one.
const shell_syntax c_shell_syntax = {"setenv LS_COLORS '", "';",
                                     "setenv LSCOLORS '", "';", true};

namespace {

// Calls emit for each run of the quoted form of text: plain runs as they
// stand, and the replacement of each character that cannot stand inside
// single quotes as it is.
template <typename Emit>
void quote_pieces(std::string_view text, bool escape_history, Emit emit) {
  const char *run = text.data();
  const char *const end = run + text.size();
  const auto find = [end](const char *from, char c) {
    // An empty text may have a null data pointer, which memchr must not be given even for a length
    // of 0.
    const void *found = from == end ? nullptr
                        : std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found ? static_cast<const char *>(found) : end;
  };
  const char *quote = find(run, '\'');
  const char *bang = escape_history ? find(run, '!') : end;
  while (quote != end || bang != end) {
    // A search that finds nothing gives end, so the lower pointer is the next special character;
    // only that one is searched for again.
    const bool at_quote = quote < bang;
    const char *const special = at_quote ? quote : bang;
    emit(std::string_view(run, static_cast<std::size_t>(special - run)));
    if (at_quote) {
      // Closes the quotes, adds an escaped quote and opens them again: it's becomes it'\''s.
      emit(std::string_view("'\\''"));
      quote = find(special + 1, '\'');
    } else {
      // The C shell expands history even inside single quotes.
      emit(std::string_view("\\!"));
      bang = find(special + 1, '!');
    }
    run = special + 1;
  }
  emit(std::string_view(run, static_cast<std::size_t>(end - run)));
}

bool write_view(std::FILE *out, std::string_view s) {
  return s.empty() || std::fwrite(s.data(), 1, s.size(), out) == s.size();
}

bool write_command(std::FILE *out, std::string_view prefix,
                   std::string_view text, std::string_view suffix,
                   bool escape_history) {
  bool ok = write_view(out, prefix);
  // After a failed write ok stays false, and the remaining pieces are skipped.
  quote_pieces(text, escape_history,
               [&](std::string_view piece) { ok = ok && write_view(out, piece); });
  return ok && write_view(out, suffix) && std::fputc('\n', out) != EOF;
}

}  // namespace

std::string shell_quote(std::string_view text, const shell_syntax &shell) {
  std::string quoted;
  quoted.reserve(text.size());
  quote_pieces(text, shell.escape_history,
               [&](std::string_view piece) { quoted += piece; });
  return quoted;
}

int write_shell_commands(std::FILE *out, const shell_syntax &shell,
                         std::string_view ls_colors, std::string_view lscolors) {
  errno = 0;
  const bool ok =
      write_command(out, shell.ls_colors_prefix, ls_colors,
                    shell.ls_colors_suffix, shell.escape_history) &&
      write_command(out, shell.lscolors_prefix, lscolors, shell.lscolors_suffix,
                    shell.escape_history);
  const int flushed = finish_output(out);
  if (flushed != 0)
    return flushed;
  // A write that failed without setting errno still gives a nonzero result.
  return ok ? 0 : (errno != 0 ? errno : EIO);
}

}  // namespace colors
