// colorenv: prints shell commands that set LS_COLORS and LSCOLORS from a
// colour database.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <string_view>
#include <sysexits.h>
#include <unistd.h>

#include "check.h"
#include "colordb.h"
#include "colors.h"
#include "diagnostics.h"
#include "options.h"
#include "json.h"
#include "sample_database.h"
#include "shell.h"
#include "show.h"

namespace {

// The environment main was given: reading it there needs no getenv.
char **environment = nullptr;

std::string_view prog = "colorenv";

enum option_id { bourne_option, c_shell_option, fish_option, json_option, nearest_option,
                 show_option, check_option, print_database_option, help_option, version_option };

constexpr colors::option_spec option_table[] = {
    {'b', {"bourne-shell", "sh"}, bourne_option, "commands for sh, bash, zsh and ksh (the default)"},
    {'c', {"csh", "c-shell"}, c_shell_option, "commands for csh and tcsh"},
    {'f', {"fish"}, fish_option, "commands for fish"},
    {'j', {"json"}, json_option, "one JSON object, for nushell, elvish and xonsh"},
    {'n', {"nearest"}, nearest_option, "256-colour, 24-bit and bright colours as the nearest"},
    {'s', {"show"}, show_option, "draw the colours FILE sets, and print no commands"},
    {0, {"check"}, check_option, "list what FILE may not mean, and print no commands"},
    {'p', {"print-database"}, print_database_option, "print the sample database, to start from"},
    {'h', {"help"}, help_option, "print this help and exit"},
    {0, {"version"}, version_option, "print the version and exit"},
};

struct options {
  const colors::shell_syntax *shell = &colors::bourne_syntax;  // null for JSON
  colors::extended_colors extended = colors::extended_colors::ignored;
  bool check = false;
  bool show = false;
  bool print_database = false;
  bool help = false;
  bool version = false;
  colors::operands operands;
};

bool take_option(void *context, int id) {
  options &opts = *static_cast<options *>(context);
  switch (id) {
  case bourne_option: opts.shell = &colors::bourne_syntax; break;
  case c_shell_option: opts.shell = &colors::c_shell_syntax; break;
  case fish_option: opts.shell = &colors::fish_syntax; break;
  case json_option: opts.shell = nullptr; break;
  case nearest_option: opts.extended = colors::extended_colors::nearest; break;
  case check_option: opts.check = true; break;
  case show_option: opts.show = true; break;
  case print_database_option: opts.print_database = true; return false;
  case help_option: opts.help = true; return false;
  case version_option: opts.version = true; return false;
  }
  return true;
}

void print_usage(std::FILE *out) {
  std::fprintf(out, "usage: %.*s [-bcfhjns] FILE | -p\n", static_cast<int>(prog.size()), prog.data());
}

int usage() {
  print_usage(stderr);
  return EX_USAGE;
}

int finished() {
  if (const int error = colors::finish_output(stdout)) {
    colors::print_warning(stderr, prog, "standard output: %s", std::strerror(error));
    return EX_IOERR;
  }
  return EX_OK;
}

int help() {
  print_usage(stdout);
  std::fputs("Prints shell commands that set LS_COLORS and LSCOLORS from the colour database\n"
             "FILE (- for standard input). Start one with: colorenv -p > ~/.colors\n",
             stdout);
  colors::write_option_help(stdout, option_table, std::size(option_table));
  std::fputs("See colorenv(1).\n", stdout);
  return finished();
}

int print_sample() {
  colors::write_text(stdout, colors::sample_database());
  return finished();
}

int version() {
  std::fprintf(stdout, "%.*s %s\n", static_cast<int>(prog.size()), prog.data(), COLORS_VERSION);
  return finished();
}

struct database {
  const char *name;  // as messages name it
  int fd;
};

void report_problem(void *context, const colors::db_problem &problem) {
  std::fprintf(stderr, "%.*s: %s:%llu: ", static_cast<int>(prog.size()), prog.data(),
               static_cast<const database *>(context)->name, problem.line);
  colors::write_problem(stderr, problem);
  std::fputc('\n', stderr);
}

// Reports a failure with the database in the form of the open failure.
int database_failure(const char *name, int error) {
  colors::print_warning(stderr, prog, "%s: %s", name, std::strerror(error));
  return error;
}

// Refuses a database whose commands would do harm once evaluated: nothing
// reaches standard output, so the shell keeps the colours it has.
int refuse(const database &db, const colors::text_buffer &ls_colors) {
  const std::size_t size = ls_colors.view().size();
  if (size == 0) {
    colors::print_warning(stderr, prog, "%s: no colour entries: nothing set", db.name);
    return EX_DATAERR;
  }
  if (size > colors::longest_ls_colors) {
    colors::print_warning(stderr, prog,
                          "%s: LS_COLORS would be %zu bytes long: Linux refuses to start programs "
                          "with it in the environment (at most %zu): nothing set",
                          db.name, size, colors::longest_ls_colors);
    return EX_DATAERR;
  }
  return EX_OK;
}

int print_commands(const options &opts, database &db) {
  colors::color_db result;
  const colors::db_listener listener{report_problem, nullptr, &db};
  const bool json = opts.shell == nullptr && !opts.show;
  const int read_error = colors::read_color_db(db.fd, result, opts.extended, &listener, json);
  (void)::close(db.fd);
  if (read_error != 0)
    return database_failure(db.name, read_error);
  if (const int refused = refuse(db, result.ls_colors))
    return refused;
  const int error =
      opts.show
          ? colors::write_show(stdout,
                               {result.ls_colors.view(), true, result.lscolors.view(), true,
                                opts.extended},
                               colors::show_width(STDOUT_FILENO, colors::environment_value(environment, "COLUMNS")))
      : json ? colors::write_json(stdout, result.ls_colors.view(), result.lscolors.view())
             : colors::write_shell_commands(stdout, *opts.shell, result.ls_colors.view(),
                                            result.lscolors.view());
  if (error != 0) {
    colors::print_warning(stderr, prog, "standard output: %s", std::strerror(error));
    return EX_IOERR;
  }
  return EX_OK;
}

int check(database &db) {
  const colors::check_result result = colors::check_color_db(db.fd, db.name, stdout);
  (void)::close(db.fd);
  if (result.error != 0)
    return database_failure(db.name, result.error);
  const int written = finished();
  return written != EX_OK ? written : result.warned ? 1 : EX_OK;
}

int run(const options &opts) {
  const bool from_stdin = std::strcmp(opts.operands.first, "-") == 0;
  database db{from_stdin ? "standard input" : opts.operands.first,
              from_stdin ? STDIN_FILENO : ::open(opts.operands.first, O_RDONLY | O_CLOEXEC)};
  if (db.fd < 0)
    return database_failure(db.name, errno);
  return opts.check ? check(db) : print_commands(opts, db);
}

}  // namespace

int main(int argc, char *argv[], char *envp[]) {
  environment = envp;
  prog = colors::base_name(argc > 0 ? argv[0] : nullptr, prog);
  options opts;
  const colors::option_sink sink{take_option, &opts};
  const colors::option_error error =
      colors::parse_options(argc, argv, option_table, std::size(option_table), sink,
                            opts.operands);
  if (error.format != nullptr) {
    colors::print_option_error(stderr, prog, error);
    return usage();
  }
  if (opts.help)
    return help();
  if (opts.version)
    return version();
  if (opts.print_database)
    return print_sample();
  if (opts.operands.count != 1)
    return usage();
  return run(opts);
}
