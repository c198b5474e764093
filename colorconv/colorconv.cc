// colorconv: converts an LSCOLORS value into an LS_COLORS value and back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <sysexits.h>
#include <unistd.h>

#include "colors.h"
#include "convert.h"

namespace {

std::string_view prog = "colorconv";

int usage() {
  std::fprintf(stderr, "usage: %.*s LSCOLORS | LS_COLORS\n",
               static_cast<int>(prog.size()), prog.data());
  return EX_USAGE;
}

int failure(const char *what, int error) {
  colors::print_warning(stderr, prog, "%s: %s", what, std::strerror(error));
  return error == ENOMEM ? EX_OSERR : EX_IOERR;
}

int print_line(std::string_view text) {
  colors::write_text(stdout, text);
  std::fputc('\n', stdout);
  if (const int error = colors::finish_output(stdout))
    return failure("standard output", error);
  return EX_OK;
}

int convert(std::string_view value, colors::extended_colors extended) {
  if (value.find('=') != std::string_view::npos)
    return print_line(colors::ls_colors_to_lscolors(value, extended).view());
  return print_line(colors::lscolors_to_ls_colors(value).view());
}

// A NUL ends the value, as it would end an argument: what follows it on a
// long line need not be held.
std::size_t up_to_nul(void *, std::string_view line, std::size_t seen) {
  const void *nul = std::memchr(line.data() + seen, '\0', line.size() - seen);
  return nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - line.data()) : line.size();
}

int convert_standard_input(colors::extended_colors extended) {
  colors::line_reader reader(STDIN_FILENO, {up_to_nul, nullptr});
  std::string_view line;
  if (!reader.next(line) && reader.error() != 0)
    return failure("standard input", reader.error());
  reader.give_back_unread();
  return convert(colors::before(line, '\0'), extended);
}

}  // namespace

// The one argument is the value, whatever it looks like; "-n" before it
// turns the colours LSCOLORS cannot hold into the nearest it can.
int main(int argc, char *argv[]) {
  prog = colors::base_name(argc > 0 ? argv[0] : nullptr, prog);
  const bool nearest = argc == 3 && std::strcmp(argv[1], "-n") == 0;
  if (argc != 2 && !nearest)
    return usage();
  const char *value = argv[argc - 1];
  const colors::extended_colors extended =
      nearest ? colors::extended_colors::nearest : colors::extended_colors::ignored;
  if (std::strcmp(value, "-") == 0)
    return convert_standard_input(extended);
  return convert(value, extended);
}
