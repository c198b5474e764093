// Command-line options as both programs take them, the same on every
// platform whatever getopt_long and POSIXLY_CORRECT do: short options that
// group (-bc), long ones that may be shortened to any prefix that means one
// option only, options and operands in any order, "--" to end the options
// and "-" as an operand.
#ifndef COLORS_OPTIONS_H
#define COLORS_OPTIONS_H

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "colors.h"

namespace colors {

struct option_spec {
  char letter;              // 0 for a long option alone
  short_text<16> names[3];  // the long forms; an empty one is none
  int id;                   // what the program calls the option
  short_text<80> help;      // its line in --help, after the names
};

// What the parser hands the program, in the order of the command line.
struct option_sink {
  // Returns false to stop the parsing there (as --help does).
  bool (*option)(void *context, int id);
  void *context;
};

// The operands: how many, and the first.
struct operands {
  const char *first = nullptr;
  int count = 0;
};

// Why an argument was refused: a printf format with one %.*s, and the
// word it names; format is null when every argument was taken.
struct option_error {
  const char *format = nullptr;
  std::string_view word;
};

option_error parse_options(int argc, char *const argv[], const option_spec *table,
                           std::size_t count, const option_sink &sink, operands &found);

// Reports a refused argument as "prog: why", in getopt_long's words.
void print_option_error(std::FILE *err, std::string_view prog, const option_error &error);

// Writes the --help lines of the options: names, then help.
void write_option_help(std::FILE *out, const option_spec *table, std::size_t count);

}  // namespace colors

#endif
