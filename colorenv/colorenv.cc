// colorenv: prints shell commands that set LS_COLORS and LSCOLORS from a
// colour database.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <string_view>
#include <sysexits.h>
#include <unistd.h>

#include "colordb.h"
#include "colors.h"
#include "shell.h"

namespace {

std::string_view prog = "colorenv";

enum class effect { help, shell, nearest };

struct option_spec {
  char letter;
  std::string_view names[2];  // the long forms; an empty one is none
  effect does;
  const colors::shell_syntax *shell;  // the one a shell option selects
};

constexpr option_spec option_table[] = {
    {'h', {"help", ""}, effect::help, nullptr},
    {'b', {"bourne-shell", "sh"}, effect::shell, &colors::bourne_syntax},
    {'c', {"csh", "c-shell"}, effect::shell, &colors::c_shell_syntax},
    {'f', {"fish", ""}, effect::shell, &colors::fish_syntax},
    {'n', {"nearest", ""}, effect::nearest, nullptr},
};

struct options {
  const colors::shell_syntax *shell = &colors::bourne_syntax;
  colors::extended_colors extended = colors::extended_colors::ignored;
  const char *operand = nullptr;
  int operand_count = 0;
};

enum class parsed { ok, help, bad };

int usage() {
  std::fprintf(stderr, "usage: %.*s [-bch] [FILE]\n",
               static_cast<int>(prog.size()), prog.data());
  return EX_USAGE;
}

const option_spec *option_of_letter(char letter) {
  const option_spec *const end = std::end(option_table);
  const option_spec *const found = std::find_if(
      std::begin(option_table), end, [letter](const option_spec &o) { return o.letter == letter; });
  return found == end ? nullptr : found;
}

bool is_prefix(std::string_view prefix, std::string_view name) {
  return prefix.size() <= name.size() &&
         std::string_view(name.data(), prefix.size()) == prefix;
}

// The option a long name picks out, whole or as any prefix that means one
// option only; full is then the name it stands for. Null when it names none;
// ambiguous is set when it could name options that differ.
const option_spec *option_of_name(std::string_view name, std::string_view &full,
                                  bool &ambiguous) {
  const option_spec *found = nullptr;
  ambiguous = false;
  if (name.empty())
    return found;
  for (const option_spec &option : option_table)
    for (const std::string_view candidate : option.names) {
      if (candidate.empty() || !is_prefix(name, candidate))
        continue;
      if (candidate == name) {
        full = candidate;
        ambiguous = false;
        return &option;
      }
      if (found == nullptr) {
        found = &option;
        full = candidate;
      } else if (found != &option) {
        ambiguous = true;
      }
    }
  return found;
}

parsed apply_option(const option_spec &option, options &opts) {
  switch (option.does) {
  case effect::help:
    return parsed::help;
  case effect::shell:
    opts.shell = option.shell;
    break;
  case effect::nearest:
    opts.extended = colors::extended_colors::nearest;
    break;
  }
  return parsed::ok;
}

parsed parse_long_option(std::string_view arg, options &opts) {
  const std::string_view name = colors::before(arg, '=');
  std::string_view full;
  bool ambiguous = false;
  const option_spec *option = option_of_name(name, full, ambiguous);
  const int length = static_cast<int>(arg.size());
  if (option == nullptr) {
    colors::print_warning(stderr, prog, "unrecognized option '--%.*s'", length, arg.data());
    return parsed::bad;
  }
  if (ambiguous) {
    colors::print_warning(stderr, prog, "option '--%.*s' is ambiguous", length, arg.data());
    return parsed::bad;
  }
  if (name.size() != arg.size()) {
    colors::print_warning(stderr, prog, "option '--%.*s' doesn't allow an argument",
                          static_cast<int>(full.size()), full.data());
    return parsed::bad;
  }
  return apply_option(*option, opts);
}

parsed parse_short_options(std::string_view group, options &opts) {
  for (const char letter : group) {
    const option_spec *option = option_of_letter(letter);
    if (option == nullptr) {
      colors::print_warning(stderr, prog, "invalid option -- '%c'", letter);
      return parsed::bad;
    }
    if (const parsed result = apply_option(*option, opts); result != parsed::ok)
      return result;
  }
  return parsed::ok;
}

// Options and operands in any order, the same on every platform; "--" ends
// the options and "-" is an operand.
parsed parse_arguments(int argc, char *argv[], options &opts) {
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    parsed result = parsed::ok;
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      if (opts.operand_count++ == 0)
        opts.operand = argv[i];
    } else if (arg == "--") {
      options_done = true;
    } else if (arg[1] == '-') {
      result = parse_long_option(std::string_view(arg.data() + 2, arg.size() - 2), opts);
    } else {
      result = parse_short_options(std::string_view(arg.data() + 1, arg.size() - 1), opts);
    }
    if (result != parsed::ok)
      return result;
  }
  return opts.operand_count == 1 ? parsed::ok : parsed::bad;
}

// Linux refuses an environment string longer than 32 pages, NUL included.
constexpr std::size_t longest_environment_string = 131072;
constexpr std::size_t longest_ls_colors = longest_environment_string - sizeof "LS_COLORS=";

void report_left_out_line(const void *database, unsigned long long line) {
  colors::print_warning(stderr, prog,
                        "%s: line %llu: left out: a ':' in its name or value, or a '=' in its "
                        "name, would split LS_COLORS",
                        static_cast<const char *>(database), line);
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
  const colors::db_listener listener{report_left_out_line, name};
  const int read_error = colors::read_color_db(fd, db, opts.extended, &listener);
  (void)::close(fd);
  if (read_error != 0)
    return database_failure(name, read_error);
  if (db.ls_colors.view().size() > longest_ls_colors)
    colors::print_warning(stderr, prog,
                          "LS_COLORS is %zu bytes long: Linux will refuse to start programs "
                          "with it in the environment (at most %zu)",
                          db.ls_colors.view().size(), longest_ls_colors);

  if (const int error = colors::write_shell_commands(
          stdout, *opts.shell, db.ls_colors.view(), db.lscolors.view())) {
    colors::print_warning(stderr, prog, "standard output: %s", std::strerror(error));
    return EX_IOERR;
  }
  return EX_OK;
}

}  // namespace

int main(int argc, char *argv[]) {
  prog = colors::base_name(argc > 0 ? argv[0] : nullptr, prog);
  options opts;
  switch (parse_arguments(argc, argv, opts)) {
  case parsed::ok:
    return run(opts);
  case parsed::help:
  case parsed::bad:
    break;
  }
  return usage();
}
