// colorconv: converts an LSCOLORS value into an LS_COLORS value and back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <sysexits.h>
#include <unistd.h>

#include "colors.h"
#include "convert.h"
#include "database.h"
#include "options.h"
#include "pasted.h"
#include "show.h"

namespace {

// The environment main was given: reading it there needs no getenv.
char **environment = nullptr;

std::string_view prog = "colorconv";

enum option_id { help_option, nearest_option, show_option, database_option, version_option };

constexpr colors::option_spec option_table[] = {
    {'n', {"nearest"}, nearest_option,
     "256-colour, 24-bit and bright colours as the nearest"},
    {'s', {"show"}, show_option,
     "draw the value beside its conversion, or without one the environment's"},
    {'d', {"database"}, database_option, "print a colour database that gives the value back"},
    {'h', {"help"}, help_option, "print this help and exit"},
    {0, {"version"}, version_option, "print the version and exit"},
};

struct options {
  colors::extended_colors extended = colors::extended_colors::ignored;
  bool show = false;
  bool database = false;
  bool help = false;
  bool version = false;
  colors::operands operands;
};

bool take_option(void *context, int id) {
  options &opts = *static_cast<options *>(context);
  if (id == nearest_option)
    opts.extended = colors::extended_colors::nearest;
  opts.show = opts.show || id == show_option;
  opts.database = opts.database || id == database_option;
  opts.help = opts.help || id == help_option;
  opts.version = opts.version || id == version_option;
  return id == nearest_option || id == show_option || id == database_option;
}

void print_usage(std::FILE *out) {
  std::fprintf(out, "usage: %.*s [-dhns] LSCOLORS | LS_COLORS | -\n",
               static_cast<int>(prog.size()), prog.data());
}

int usage() {
  print_usage(stderr);
  return EX_USAGE;
}

int help() {
  print_usage(stdout);
  std::fputs("Converts an LSCOLORS value into LS_COLORS, or an LS_COLORS value into LSCOLORS;\n"
             "- reads the value from standard input. --show alone draws the environment's.\n",
             stdout);
  colors::write_option_help(stdout, option_table, std::size(option_table));
  std::fputs("See colorconv(1).\n", stdout);
  return colors::finish_output(stdout) == 0 ? EX_OK : EX_IOERR;
}

int version() {
  std::fprintf(stdout, "%.*s %s\n", static_cast<int>(prog.size()), prog.data(), COLORS_VERSION);
  return colors::finish_output(stdout) == 0 ? EX_OK : EX_IOERR;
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

// What to print of a conversion.
enum class output { value, show, database };

struct request {
  colors::extended_colors extended;
  output what;
};

int database_written(int error) {
  return error == 0 ? EX_OK : failure("standard output", error);
}

void report_left_out(void *, std::string_view entry, const char *why) {
  const colors::shown_word shown = colors::show_word(entry);
  colors::print_warning(stderr, prog, "left out '%.*s': %s", shown.size, shown.text, why);
}

int show(const colors::shown_values &values) {
  if (const int error = colors::write_show(stdout, values,
                                           colors::show_width(STDOUT_FILENO,
                                                              colors::environment_value(environment, "COLUMNS"))))
    return failure("standard output", error);
  return EX_OK;
}

// The environment's variables, each as it is.
int show_environment(colors::extended_colors extended) {
  const char *ls_colors = colors::environment_value(environment, "LS_COLORS");
  const char *lscolors = colors::environment_value(environment, "LSCOLORS");
  return show({ls_colors != nullptr ? ls_colors : "", ls_colors != nullptr,
               lscolors != nullptr ? lscolors : "", lscolors != nullptr, extended});
}

int to_lscolors(std::string_view value, const request &asked) {
  if (asked.what == output::database)
    return database_written(
        colors::write_ls_colors_database(stdout, value, {report_left_out, nullptr}));
  const colors::extended_colors extended = asked.extended;
  colors::lscolors_notes notes;
  const colors::lscolors_text lscolors = colors::ls_colors_to_lscolors(value, extended, &notes);
  if (notes.kinds_given == 0)
    colors::print_warning(stderr, prog,
                          "no entry of the value sets one of the eleven kinds of LSCOLORS "
                          "(di, ln, so, pi, ex, bd, cd, su, sg, tw, ow): every letter is x");
  if (notes.colors_lost != 0 && extended == colors::extended_colors::ignored)
    colors::print_warning(stderr, prog,
                          "%zu %s a 256-colour, 24-bit or bright colour, which no letter holds: "
                          "-n takes the nearest of the eight",
                          notes.colors_lost, notes.colors_lost == 1 ? "kind has" : "kinds have");
  if (asked.what == output::show)
    return show({value, true, lscolors.view(), true, extended});
  return print_line(lscolors.view());
}

int to_ls_colors(std::string_view value, const request &asked) {
  const colors::lscolors_reading reading = colors::read_lscolors(value);
  if (reading.bad_position != 0) {
    const colors::shown_word byte = colors::show_word(std::string_view(&reading.bad_byte, 1));
    colors::print_warning(stderr, prog, "'%.*s' at position %zu is not a colour letter "
                          "(a-h, A-H, x, X)", byte.size, byte.text, reading.bad_position);
    return EX_DATAERR;
  }
  if (reading.digits)
    colors::print_warning(stderr, prog,
                          "LSCOLORS should use the letters a-h, not the digits 0-7: read as a-h");
  if (reading.half_pair)
    colors::print_warning(stderr, prog,
                          "LSCOLORS has an odd number of letters: the last background is x, "
                          "as BSD ls shows it");
  if (reading.extra != 0)
    colors::print_warning(stderr, prog, "LSCOLORS has 22 letters: the %zu after them are left out",
                          reading.extra);
  if (asked.what == output::database)
    return database_written(colors::write_lscolors_database(stdout, reading.letters));
  const colors::ls_colors_entries ls_colors = colors::lscolors_to_ls_colors(reading.letters);
  if (asked.what == output::show)
    return show({ls_colors.view(), true, reading.letters.view(), true, asked.extended});
  return print_line(ls_colors.view());
}

int convert(std::string_view value, const request &asked) {
  value = colors::unwrap_pasted_value(value);
  if (value.find('=') != std::string_view::npos)
    return to_lscolors(value, asked);
  return to_ls_colors(value, asked);
}

// A NUL ends the value, as it would end an argument: what follows it on a
// long line need not be held.
std::size_t up_to_nul(void *, std::string_view line, std::size_t seen) {
  const void *nul = std::memchr(line.data() + seen, '\0', line.size() - seen);
  return nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - line.data()) : line.size();
}

int convert_standard_input(const request &asked) {
  colors::line_reader reader(STDIN_FILENO, {up_to_nul, nullptr});
  std::string_view line;
  if (!reader.next(line) && reader.error() != 0)
    return failure("standard input", reader.error());
  reader.give_back_unread();
  return convert(colors::before(line, '\0'), asked);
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
  if (opts.show && opts.database)
    return usage();
  if (opts.show && opts.operands.count == 0)
    return show_environment(opts.extended);
  if (opts.operands.count != 1)
    return usage();
  const request asked{opts.extended, opts.show       ? output::show
                                     : opts.database ? output::database
                                                     : output::value};
  if (std::strcmp(opts.operands.first, "-") == 0)
    return convert_standard_input(asked);
  return convert(opts.operands.first, asked);
}
