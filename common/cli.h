// What both command lines need around their work: naming the program,
// printing a message as warnx(3) does, showing a word of the input safely,
// finding a variable in the environment main was given, asking the
// terminal its width, and writing the output with every failure told. The
// same on every platform.
#ifndef COLORS_CLI_H
#define COLORS_CLI_H

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "common/depth.h"
#include "common/lscolors.h"
#include "common/options.h"

namespace colors {

// The last component of a path, as basename(3) gives it, but without
// modifying or copying anything; fallback when path is null or empty.
std::string_view base_name(const char *path, std::string_view fallback);

// Prints "prog: " and the formatted message on the stream, as warnx(3)
// does, with a name that is the same on every platform.
void print_warning(std::FILE *err, std::string_view prog, const char *format,
                   ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// A word from the input as a message shows it: printable ASCII as it is,
// every other byte as \xHH, and a long word cut to its first
// shown_word_bytes bytes and "...", so that a message is one line that
// sends the terminal nothing but text.
inline constexpr std::size_t shown_word_bytes = 48;
struct shown_word {
  char text[4 * shown_word_bytes + 3];
  int size = 0;
};
shown_word show_word(std::string_view word);

// Keeps a broken or wrong input from flooding the terminal: after the first
// messages about it, the rest are counted rather than shown.
struct message_limit {
  static constexpr std::size_t shown_most = 20;
  std::size_t shown = 0;
  std::size_t held_back = 0;

  // Whether the next message is to be shown.
  bool admit() {
    if (shown < shown_most) {
      ++shown;
      return true;
    }
    ++held_back;
    return false;
  }
};

// The value of name in an environment as main receives it, or null.
const char *environment_value(char *const *environment, std::string_view name);

// The width to draw to: the terminal's when fd is one, else COLUMNS when it
// is a number, else 80.
std::size_t terminal_width(int fd, const char *columns);

// Writes the whole text; false when the stream took less.
bool write_text(std::FILE *out, std::string_view text);

// Flushes the stream and tells whether everything written reached it.
// Returns 0 or the error number.
int finish_output(std::FILE *out);

// What a program says of itself in its usage line, --help and --version.
struct program {
  std::string_view name;  // as messages name it
  const option_spec *options;
  std::size_t option_count;
  std::string_view operands;  // as the usage line names them
  const char *about;          // --help's words between the usage and the options
  const char *page;           // the manual page --help names last
};

// The usage line on standard error, after the reason when there is one;
// returns EX_USAGE.
int usage(const program &p);
int usage(const program &p, const option_error &why);
// Standard output flushed, or its failure told; the exit status.
int finished(const program &p);
// --help and --version on standard output; the exit status.
int help(const program &p);
int version(const program &p, const char *version);

// The ls that --bsd names, or why not.
option_error read_bsd_name(std::string_view name, bsd_ls &ls);
// The depth that --depth names, or why not; automatic, where given, takes
// "auto" too.
option_error read_depth_name(std::string_view name, color_depth &depth,
                             bool *automatic = nullptr);

}  // namespace colors

#endif
