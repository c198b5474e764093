// colorconv: converts an LSCOLORS value into an LS_COLORS value and back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <sysexits.h>
#include <unistd.h>

#include "colors.h"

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

int convert(std::string_view value) {
  const std::string result = value.find('=') != std::string_view::npos
                                 ? colors::ls_colors_to_lscolors(value)
                                 : colors::lscolors_to_ls_colors(value);
  std::fwrite(result.data(), 1, result.size(), stdout);
  std::fputc('\n', stdout);
  if (const int error = colors::finish_output(stdout))
    return failure("standard output", error);
  return EX_OK;
}

int convert_standard_input() {
  colors::line_reader reader(STDIN_FILENO);
  std::string_view line;
  if (!reader.next(line) && reader.error() != 0)
    return failure("standard input", reader.error());
  reader.give_back_unread();
  // A NUL ends the value, as it would end an argument.
  return convert(line.substr(0, line.find('\0')));
}

}  // namespace

int main(int argc, char *argv[]) {
  prog = colors::base_name(argc > 0 ? argv[0] : nullptr, prog);
  if (argc != 2)
    return usage();
  try {
    if (std::strcmp(argv[1], "-") == 0)
      return convert_standard_input();
    return convert(argv[1]);
  } catch (const std::bad_alloc &) {
    return failure("conversion", ENOMEM);
  }
}
