// Command-line options as both programs take them, the same on every
// platform whatever getopt_long and POSIXLY_CORRECT do: short options that
// group (-bc), long ones that may be shortened to any prefix that means one
// option only, options and operands in any order, "--" to end the options
// and "-" as an operand. What an option does to the others is its role,
// settled here once for both programs.
#ifndef COLORS_OPTIONS_H
#define COLORS_OPTIONS_H

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "common/short_text.h"

namespace colors {

enum class option_role : unsigned char {
  setting,    // changes how the work is done
  mode,       // chooses the work: two different ones are refused
  syntax,     // chooses the form of the output: the last one wins
  immediate,  // done at once, and the rest of the command line unread
};

struct option_spec {
  char letter;              // 0 for a long option alone
  short_text<16> names[3];  // the long forms; an empty one is none
  int id;                   // what the program calls the option, below 32
  option_role role;
  short_text<80> help;      // its line in --help, after the names
  bool alone = false;       // stands after a '|' in the usage line
  short_text<8> value = {};  // what the long form takes, as --name=VALUE; empty for none
};

inline constexpr int no_option = -1;

// What the command line asks for.
struct parsed_options {
  int mode = no_option;
  int syntax = no_option;
  int immediate = no_option;
  unsigned given = 0;  // bit id for each option given
  // Of the options that take a value, the last given; few, so that the
  // parse starts with little to clear.
  struct given_value {
    int id;
    std::string_view text;
  };
  given_value values[4] = {};
  std::size_t value_count = 0;
  const char *operand[2] = {nullptr, nullptr};  // the first two
  int operand_count = 0;

  bool has(int id) const { return (given >> id & 1) != 0; }
  std::string_view value(int id) const {
    for (std::size_t i = 0; i < value_count; ++i)
      if (values[i].id == id)
        return values[i].text;
    return {};
  }
  void set_value(int id, std::string_view text) {
    for (std::size_t i = 0; i < value_count; ++i)
      if (values[i].id == id) {
        values[i].text = text;
        return;
      }
    if (value_count < 4)
      values[value_count++] = {id, text};
  }
};

// Why an argument was refused: a printf format with a %.*s for each word,
// in order; format is null when every argument was taken.
struct option_error {
  const char *format = nullptr;
  std::string_view words[3];
};

option_error parse_options(int argc, char *const argv[], const option_spec *table,
                           std::size_t count, parsed_options &parsed);

// How many operands a mode takes.
enum class operand_rule : unsigned char { none, one, at_most_one };

// Why the operands do not suit the mode, which option names (null for the
// default mode); operand is what the usage line calls one.
option_error check_operands(const parsed_options &parsed, operand_rule rule,
                            const option_spec *mode, std::string_view operand);

// The row of a program's table of modes or output syntaxes that an option
// chose; the first row, the default, when it chose none of them.
template <typename Row, std::size_t count>
const Row &row_for_option(const Row (&table)[count], int option) {
  const Row *found = std::find_if(std::begin(table), std::end(table),
                                  [option](const Row &row) { return row.option == option; });
  return found != std::end(table) ? *found : table[0];
}

// The option of an id, or null.
const option_spec *option_of_id(int id, const option_spec *table, std::size_t count);

// Reports a refused argument as "prog: why", each word shown safely.
void print_option_error(std::FILE *err, std::string_view prog, const option_error &error);

// The usage line: "usage: prog [-letters] operands", the options marked
// alone after it, each as " | -x".
void write_usage(std::FILE *out, std::string_view prog, const option_spec *table,
                 std::size_t count, std::string_view operands);

// Writes the --help lines of the options: names, then help.
void write_option_help(std::FILE *out, const option_spec *table, std::size_t count);

}  // namespace colors

#endif
