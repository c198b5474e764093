// colorenv: prints shell commands that set LS_COLORS and LSCOLORS from a
// colour database.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string_view>
#include <sysexits.h>
#include <unistd.h>

#include "colors.h"

namespace {

std::string_view prog = "colorenv";

struct options {
  const colors::shell_syntax *shell = &colors::bourne_syntax;
  const char *operand = nullptr;
  int operand_count = 0;
};

struct long_option {
  std::string_view name;
  char letter;
};

constexpr long_option long_options[] = {
    {"help", 'h'}, {"bourne-shell", 'b'}, {"sh", 'b'},
    {"csh", 'c'},  {"c-shell", 'c'},
};

int usage() {
  std::fprintf(stderr, "usage: %.*s [-bch] [FILE]\n",
               static_cast<int>(prog.size()), prog.data());
  return EX_USAGE;
}

// The letter of a long option given as any unambiguous prefix of its name;
// 0 when it names none, '?' when it could name options that differ.
char long_option_letter(std::string_view name, std::string_view &full) {
  char letter = 0;
  if (name.empty())
    return letter;
  for (const long_option &option : long_options) {
    if (option.name == name) {
      full = option.name;
      return option.letter;
    }
    if (option.name.substr(0, name.size()) == name) {
      if (letter != 0 && letter != option.letter)
        letter = '?';
      else if (letter == 0) {
        letter = option.letter;
        full = option.name;
      }
    }
  }
  return letter;
}

// Applies one option letter; false when it ends the program with the usage.
bool apply_option(char letter, options &opts) {
  switch (letter) {
  case 'b':
    opts.shell = &colors::bourne_syntax;
    return true;
  case 'c':
    opts.shell = &colors::c_shell_syntax;
    return true;
  default:
    return false;
  }
}

bool parse_long_option(std::string_view arg, options &opts) {
  const std::size_t equals = arg.find('=');
  std::string_view full;
  const char letter = long_option_letter(arg.substr(0, equals), full);
  if (letter == 0) {
    colors::print_warning(stderr, prog, "unrecognized option '--%.*s'",
                          static_cast<int>(arg.size()), arg.data());
    return false;
  }
  if (letter == '?') {
    colors::print_warning(stderr, prog, "option '--%.*s' is ambiguous",
                          static_cast<int>(arg.size()), arg.data());
    return false;
  }
  if (equals != std::string_view::npos) {
    colors::print_warning(stderr, prog,
                          "option '--%.*s' doesn't allow an argument",
                          static_cast<int>(full.size()), full.data());
    return false;
  }
  return apply_option(letter, opts);
}

bool parse_short_options(std::string_view group, options &opts) {
  for (const char letter : group) {
    if (letter != 'h' && letter != 'b' && letter != 'c') {
      colors::print_warning(stderr, prog, "invalid option -- '%c'", letter);
      return false;
    }
    if (!apply_option(letter, opts))
      return false;
  }
  return true;
}

// Options and operands in any order, the same on every platform; "--" ends
// the options and "-" is an operand.
bool parse_arguments(int argc, char *argv[], options &opts) {
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      if (opts.operand_count++ == 0)
        opts.operand = argv[i];
    } else if (arg == "--") {
      options_done = true;
    } else if (arg[1] == '-') {
      if (!parse_long_option(arg.substr(2), opts))
        return false;
    } else if (!parse_short_options(arg.substr(1), opts)) {
      return false;
    }
  }
  return opts.operand_count == 1;
}

// Reports a failure with the database in the form of the open failure.
int database_failure(const char *name, int error) {
  colors::print_warning(stderr, prog, "%s: %s\n", name, std::strerror(error));
  return error;
}

int run(const options &opts) {
  const bool from_stdin = std::strcmp(opts.operand, "-") == 0;
  const char *name = from_stdin ? "standard input" : opts.operand;
  const int fd =
      from_stdin ? STDIN_FILENO : ::open(opts.operand, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return database_failure(name, errno);

  colors::color_db db;
  const int read_error = colors::read_color_db(fd, db);
  (void)::close(fd);
  if (read_error != 0)
    return database_failure(name, read_error);

  if (const int error = colors::write_shell_commands(
          stdout, *opts.shell, db.ls_colors.view(), db.lscolors)) {
    colors::print_warning(stderr, prog, "standard output: %s",
                          std::strerror(error));
    return EX_IOERR;
  }
  return EX_OK;
}

}  // namespace

int main(int argc, char *argv[]) {
  prog = colors::base_name(argc > 0 ? argv[0] : nullptr, prog);
  options opts;
  if (!parse_arguments(argc, argv, opts))
    return usage();
  try {
    return run(opts);
  } catch (const std::bad_alloc &) {
    return database_failure(opts.operand, ENOMEM);
  }
}
