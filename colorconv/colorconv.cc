// colorconv: converts an LSCOLORS value into an LS_COLORS value and back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <sysexits.h>
#include <unistd.h>

#include "colors_version.h"
#include "colorconv/convert.h"
#include "colorconv/database.h"
#include "colorconv/pasted.h"
#include "colorconv/unreadable.h"
#include "common/cli.h"
#include "common/depth.h"
#include "common/line_reader.h"
#include "common/ls_colors.h"
#include "common/lscolors.h"
#include "common/options.h"
#include "common/show.h"
#include "common/text.h"
#include "common/text_buffer.h"

namespace {

// The environment main was given: reading it there needs no getenv.
char **environment = nullptr;

enum option_id { help_option, nearest_option, bsd_option, depth_option, show_option,
                 database_option, version_option };

// What --show draws: the colours of a terminal of this depth.
colors::color_depth show_depth = colors::color_depth::direct;

// The ls whose LSCOLORS is read, written and drawn.
colors::bsd_ls bsd = colors::platform_bsd_ls;

using colors::option_role;

constexpr colors::option_spec option_table[] = {
    {'n', {"nearest"}, nearest_option, option_role::setting,
     "the nearest letters for colours LSCOLORS lacks"},
    {0, {"bsd"}, bsd_option, option_role::setting,
     "LSCOLORS as LS reads and draws it: freebsd or macos", false, "LS"},
    {'s', {"show"}, show_option, option_role::mode, "draw the value beside its conversion"},
    {0, {"depth"}, depth_option, option_role::setting,
     colors::depth_name_list<80>("--show as DEPTH shows: "), false, "DEPTH"},
    {'d', {"database"}, database_option, option_role::mode,
     "print a colour database that gives the value back"},
    {'h', {"help"}, help_option, option_role::immediate, "print this help and exit"},
    {0, {"version"}, version_option, option_role::immediate, "print the version and exit"},
};

colors::program self{"colorconv", option_table, std::size(option_table),
                     "LSCOLORS | LS_COLORS | -",
                     "Converts an LSCOLORS value into LS_COLORS, or an LS_COLORS value into "
                     "LSCOLORS;\n- reads the value from standard input. --show alone draws the "
                     "environment's.\n",
                     "colorconv(1)"};

int failure(const char *what, int error) {
  colors::print_warning(stderr, self.name, "%s: %s", what, std::strerror(error));
  return error == ENOMEM ? EX_OSERR : EX_IOERR;
}

int finished() { return colors::finished(self); }

int print_line(std::string_view text) {
  colors::write_text(stdout, text);
  std::fputc('\n', stdout);
  return finished();
}

int database_written(int error) {
  return error == 0 ? EX_OK : failure("standard output", error);
}

// The messages about the entries of the value.
colors::message_limit entry_messages;

void print_fault(std::string_view what, std::string_view entry, const colors::entry_fault &why) {
  if (!entry_messages.admit())
    return;
  const colors::shown_word shown = colors::show_word(entry);
  const colors::shown_word word = colors::show_word(why.word);
  std::fprintf(stderr, "%.*s: %.*s'%.*s': ", static_cast<int>(self.name.size()), self.name.data(),
               static_cast<int>(what.size()), what.data(), shown.size, shown.text);
  std::fputs(why.lead, stderr);
  std::fprintf(stderr, why.format, word.size, word.text);
  std::fputc('\n', stderr);
}

void report_left_out(void *, std::string_view entry, const colors::entry_fault &why) {
  print_fault("left out ", entry, why);
}

// What keeps an entry from being read as it is meant. GNU ls writes what
// follows an entry's '=' to the terminal as it stands; every mode reads
// the value only up to the first white space. Faults that leave an entry
// out of a database are named by --database itself.
void warn_of_entry(const colors::ls_colors_entry &entry, bool left_out_told) {
  if (entry.white_space && entry_messages.admit()) {
    const colors::shown_word shown = colors::show_word(entry.text);
    const colors::shown_word value = colors::show_word(entry.value);
    colors::print_warning(stderr, self.name,
                          "'%.*s': the value holds white space, which GNU ls writes to the "
                          "terminal as it stands: read as '%.*s'",
                          shown.size, shown.text, value.size, value.text);
  }
  const colors::entry_fault fault = colors::fault_of_entry(entry);
  if (fault.format != nullptr && !(left_out_told && fault.leaves_out))
    print_fault("", entry.text, fault);
}

void warn_of_entries(std::string_view ls_colors, bool left_out_told) {
  colors::ls_colors_entry entry;
  while (colors::next_ls_colors_entry(ls_colors, entry))
    warn_of_entry(entry, left_out_told);
}

// Says how many messages were held back, once the work is done.
int told(int status) {
  if (entry_messages.held_back != 0)
    colors::print_warning(stderr, self.name, "%zu more %s about the value not shown",
                          entry_messages.held_back,
                          entry_messages.held_back == 1 ? "message" : "messages");
  return status;
}

int show(colors::shown_values values) {
  const char *columns = colors::environment_value(environment, "COLUMNS");
  values.refused_by_gnu_ls = values.ls_colors_set && colors::gnu_ls_refuses(values.ls_colors);
  colors::text_buffer mapped;
  if (show_depth != colors::color_depth::direct) {
    colors::map_ls_colors_to_depth(values.ls_colors, show_depth, mapped);
    if (mapped.failed())
      return failure("--depth", ENOMEM);
    values.before_depth = values.ls_colors;
    values.ls_colors = mapped.view();
  }
  if (const int error = colors::write_show(stdout, values,
                                           colors::terminal_width(STDOUT_FILENO, columns)))
    return failure("standard output", error);
  return EX_OK;
}

// The environment's variables, each as it is.
int show_environment(colors::extended_colors extended) {
  const char *ls_colors = colors::environment_value(environment, "LS_COLORS");
  const char *lscolors = colors::environment_value(environment, "LSCOLORS");
  if (ls_colors != nullptr)
    warn_of_entries(ls_colors, false);
  return told(show({ls_colors != nullptr ? ls_colors : "", ls_colors != nullptr,
               lscolors != nullptr ? lscolors : "", lscolors != nullptr, bsd, extended}));
}

// The writers of a mode: of an LS_COLORS value and its LSCOLORS
// conversion, and of an LSCOLORS value as read.
struct from_ls_colors {
  std::string_view value;
  const colors::lscolors_text &lscolors;
  colors::extended_colors extended;
};

struct from_lscolors {
  const colors::lscolors_reading &reading;
  colors::extended_colors extended;
};

int print_lscolors(const from_ls_colors &given) { return print_line(given.lscolors.view()); }

int print_ls_colors(const from_lscolors &given) {
  return print_line(colors::lscolors_to_ls_colors(given.reading.letters, bsd).view());
}

int show_ls_colors(const from_ls_colors &given) {
  return show({given.value, true, given.lscolors.view(), true, bsd, given.extended});
}

// The letters as read, the twelfth pair included where it was given.
int show_lscolors(const from_lscolors &given) {
  const colors::ls_colors_entries ls_colors =
      colors::lscolors_to_ls_colors(given.reading.letters, bsd);
  char letters[colors::lscolors_places];
  const std::string_view read = given.reading.letters.view();
  std::memcpy(letters, read.data(), read.size());
  letters[read.size()] = given.reading.dataless.fg;
  letters[read.size() + 1] = given.reading.dataless.bg;
  const std::size_t size = given.reading.dataless_given ? sizeof letters : read.size();
  return show({ls_colors.view(), true, std::string_view(letters, size), true, bsd,
               given.extended});
}

int write_ls_colors_database(const from_ls_colors &given) {
  return database_written(
      colors::write_ls_colors_database(stdout, given.value, {report_left_out, nullptr}));
}

int write_lscolors_database(const from_lscolors &given) {
  return database_written(colors::write_lscolors_database(stdout, given.reading.letters, bsd));
}

// Which entries of an LS_COLORS value a mode says are not read as meant.
enum class entries_told {
  used,       // those that set the eleven kinds: the last of each key
  every,      // all of them
  not_left_out,  // all of them, but for what --database names as left out
};

// A mode: the option that asks for it, the operands it takes, and what it
// writes for each form of value.
struct mode {
  int option;  // cppcheck-suppress unusedStructMember ; no_option for the default
  colors::operand_rule operands;
  bool converts;  // it needs the LSCOLORS of an LS_COLORS value
  entries_told tells;
  int (*write_from_ls_colors)(const from_ls_colors &);
  int (*write_from_lscolors)(const from_lscolors &);
};

constexpr mode modes[] = {
    {colors::no_option, colors::operand_rule::one, true, entries_told::used, print_lscolors,
     print_ls_colors},
    {show_option, colors::operand_rule::at_most_one, true, entries_told::every, show_ls_colors,
     show_lscolors},
    {database_option, colors::operand_rule::one, false, entries_told::not_left_out,
     write_ls_colors_database, write_lscolors_database},
};

int to_lscolors(std::string_view value, const mode &asked, colors::extended_colors extended) {
  colors::lscolors_notes notes;
  const colors::lscolors_text lscolors =
      asked.converts ? colors::ls_colors_to_lscolors(value, extended, &notes, bsd)
                     : colors::lscolors_text();
  if (asked.tells == entries_told::used) {
    for (std::size_t i = 0; i < notes.kinds_given; ++i)
      warn_of_entry(colors::read_entry(notes.entries[i]), false);
    // Wherever they stand, the entries for which GNU ls reads nothing.
    for (std::size_t i = 0; i < notes.refused_count; ++i) {
      if (i < colors::lscolors_notes::refused_kept)
        print_fault("", notes.refused[i], colors::refusal_of_entry(colors::read_entry(notes.refused[i])));
      else
        entry_messages.admit();
    }
  } else
    warn_of_entries(value, asked.tells == entries_told::not_left_out);
  if (asked.converts && notes.kinds_given == 0)
    colors::print_warning(stderr, self.name,
                          "no entry of the value sets one of the eleven kinds of LSCOLORS "
                          "(di, ln, so, pi, ex, bd, cd, su, sg, tw, ow): every letter is x");
  if (notes.colors_lost != 0 && extended == colors::extended_colors::ignored)
    colors::print_warning(stderr, self.name,
                          "%zu %s a 256-colour, 24-bit or bright colour, which no letter holds: "
                          "-n takes the nearest of the eight",
                          notes.colors_lost, notes.colors_lost == 1 ? "kind has" : "kinds have");
  if (notes.unshown != 0) {
    const std::string_view title = colors::bsd_ls_title(bsd);
    colors::print_warning(stderr, self.name,
                          "%zu %s underline, or bold with no colour, which %.*s does not draw",
                          notes.unshown, notes.unshown == 1 ? "kind has" : "kinds have",
                          static_cast<int>(title.size()), title.data());
  }
  return told(asked.write_from_ls_colors({value, lscolors, extended}));
}

int to_ls_colors(std::string_view value, const mode &asked, colors::extended_colors extended) {
  const colors::lscolors_reading reading = colors::read_lscolors(value);
  if (reading.bad_position != 0) {
    const colors::shown_word byte = colors::show_word(std::string_view(&reading.bad_byte, 1));
    // A quote stands between double quotes, where it cannot be misread.
    const char quote = reading.bad_byte == '\'' ? '"' : '\'';
    colors::print_warning(stderr, self.name, "%c%.*s%c at position %zu is not a colour letter "
                          "(a-h, A-H, x, X)", quote, byte.size, byte.text, quote,
                          reading.bad_position);
    return EX_DATAERR;
  }
  if (reading.digits)
    colors::print_warning(stderr, self.name,
                          "LSCOLORS should use the letters a-h, not the digits 0-7: read as a-h");
  if (reading.half_pair)
    colors::print_warning(stderr, self.name,
                          "LSCOLORS has an odd number of letters: the last background is x, "
                          "as BSD ls shows it");
  if (reading.extra != 0)
    colors::print_warning(stderr, self.name,
                          "LSCOLORS has 24 letters at most: the %zu after them %s left out",
                          reading.extra, reading.extra == 1 ? "is" : "are");
  if (reading.dataless_given && asked.option != show_option)
    colors::print_warning(stderr, self.name,
                          "the twelfth pair, macOS's dataless file, has no LS_COLORS key: "
                          "it is left out");
  return asked.write_from_lscolors({reading, extended});
}

int convert(std::string_view value, const mode &asked, colors::extended_colors extended) {
  value = colors::unwrap_pasted_value(value);
  // An unset variable reads as nothing: BSD ls's own letters in its place
  // would hand on a value that nobody set.
  if (value.empty()) {
    colors::print_warning(stderr, self.name, "the value is empty: nothing to convert");
    return EX_DATAERR;
  }
  if (value.find('=') != std::string_view::npos)
    return to_lscolors(value, asked, extended);
  return to_ls_colors(value, asked, extended);
}

// A NUL ends the value, as it would end an argument: what follows it on a
// long line need not be held.
std::size_t up_to_nul(void *, std::string_view line, std::size_t seen) {
  const void *nul = std::memchr(line.data() + seen, '\0', line.size() - seen);
  return nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - line.data()) : line.size();
}

int convert_standard_input(const mode &asked, colors::extended_colors extended) {
  colors::line_reader reader(STDIN_FILENO, {up_to_nul, nullptr});
  std::string_view line;
  if (!reader.next(line) && reader.error() != 0)
    return failure("standard input", reader.error());
  reader.give_back_unread();
  return convert(colors::before(line, '\0'), asked, extended);
}

}  // namespace

int main(int argc, char *argv[], char *envp[]) {
  environment = envp;
  self.name = colors::base_name(argc > 0 ? argv[0] : nullptr, self.name);
  colors::parsed_options parsed;
  const colors::option_error error =
      colors::parse_options(argc, argv, option_table, std::size(option_table), parsed);
  if (error.format != nullptr)
    return colors::usage(self, error);
  if (parsed.immediate == help_option)
    return colors::help(self);
  if (parsed.immediate == version_option)
    return colors::version(self, COLORS_VERSION);
  const mode &asked = colors::row_for_option(modes, parsed.mode);
  // The options' values first: one given none took the operand after it.
  if (parsed.has(depth_option)) {
    colors::option_error depth_error =
        colors::read_depth_name(parsed.value(depth_option), show_depth);
    if (depth_error.format == nullptr && parsed.mode != show_option)
      depth_error.format = "--depth draws with --show only: the conversions have no colours to map";
    if (depth_error.format != nullptr)
      return colors::usage(self, depth_error);
  }
  if (parsed.has(bsd_option)) {
    const colors::option_error bsd_error = colors::read_bsd_name(parsed.value(bsd_option), bsd);
    if (bsd_error.format != nullptr)
      return colors::usage(self, bsd_error);
  }
  const colors::option_error operands = colors::check_operands(
      parsed, asked.operands, colors::option_of_id(parsed.mode, option_table, std::size(option_table)),
      "value");
  if (operands.format != nullptr)
    return colors::usage(self, operands);
  const colors::extended_colors extended = parsed.has(nearest_option)
                                               ? colors::extended_colors::nearest
                                               : colors::extended_colors::ignored;
  if (parsed.operand_count == 0)
    return show_environment(extended);
  if (std::strcmp(parsed.operand[0], "-") == 0)
    return convert_standard_input(asked, extended);
  return convert(parsed.operand[0], asked, extended);
}
