// colorenv: prints shell commands that set LS_COLORS and LSCOLORS from a
// colour database.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <string_view>
#include <sysexits.h>
#include <unistd.h>

#include "colors_version.h"
#include "colorenv/c_shell.h"
#include "colorenv/case_twins.h"
#include "colorenv/check.h"
#include "colorenv/colordb.h"
#include "colorenv/diagnostics.h"
#include "colorenv/gnu_own_kinds.h"
#include "colorenv/json.h"
#include "colorenv/last_entries.h"
#include "colorenv/sample_database.h"
#include "colorenv/shell.h"
#include "colorenv/terminal_background.h"
#include "colorenv/variants.h"
#include "common/background.h"
#include "common/cli.h"
#include "common/depth.h"
#include "common/lscolors.h"
#include "common/options.h"
#include "common/show.h"

namespace {

// The environment main was given: reading it there needs no getenv.
char **environment = nullptr;

// These ids tie three tables together: option_table gives each option its id, and main looks up
// parsed.syntax in syntaxes and parsed.mode in modes by the same ids. A new syntax or mode needs a
// row in its table as well as an id here.
enum option_id { bourne_option, c_shell_option, fish_option, json_option, nearest_option,
                 case_twins_option, bsd_option, depth_option, background_option, show_option, check_option, print_database_option, help_option,
                 version_option };

using colors::option_role;

// A row holds the short letter (0 where there is only a long name), the long names, the id, the
// role and the help text. The last string, as in "LS" or "DEPTH", names the value that the option
// takes.
constexpr colors::option_spec option_table[] = {
    {'b', {"bourne-shell", "sh"}, bourne_option, option_role::syntax,
     "commands for sh, bash, zsh and ksh (the default)"},
    {'c', {"csh", "c-shell"}, c_shell_option, option_role::syntax, "commands for csh and tcsh"},
    {'f', {"fish"}, fish_option, option_role::syntax, "commands for fish"},
    {'j', {"json"}, json_option, option_role::syntax,
     "one JSON object, for nushell, elvish and xonsh"},
    {'n', {"nearest"}, nearest_option, option_role::setting,
     "the nearest letters for colours LSCOLORS lacks"},
    {0, {"case-twins"}, case_twins_option, option_role::setting,
     "each pattern in upper case too, for tree and zsh"},
    {0, {"bsd"}, bsd_option, option_role::setting,
     "LSCOLORS as LS draws it: freebsd or macos", false, "LS"},
    {0, {"depth"}, depth_option, option_role::setting,
     colors::depth_name_list<80>("the colours of DEPTH: ", "auto"), false, "DEPTH"},
    {0, {"background"}, background_option, option_role::setting,
     "colours that read on BG: dark, light or auto", false, "BG"},
    {'s', {"show"}, show_option, option_role::mode,
     "draw the colours FILE sets, and print no commands"},
    {0, {"check"}, check_option, option_role::mode,
     "list what FILE may not mean, and print no commands"},
    {'p', {"print-database"}, print_database_option, option_role::mode,
     "print the sample database, to start from", true},
    {'h', {"help"}, help_option, option_role::immediate, "print this help and exit"},
    {0, {"version"}, version_option, option_role::immediate, "print the version and exit"},
};

// Not const, because main replaces the name with the base name of argv[0], so that messages carry
// the name the program was called by.
colors::program self{"colorenv", option_table, std::size(option_table), "FILE",
                     "Prints shell commands that set LS_COLORS and LSCOLORS from the colour "
                     "database\nFILE (- for standard input). Start one with: colorenv -p > "
                     "~/.colors\n",
                     "colorenv(1)"};

int finished() { return colors::finished(self); }

// Filled by run, which also closes the descriptor unless it is standard input. The name points at
// the operand or at a literal, so nobody frees it; for a mode that reads no database it is null
// and fd is -1.
struct database {
  const char *name;  // as messages name it
  int fd;
};

// The messages of a reading, held until the end: a file that is no
// colour database is refused with one message, not its first twenty.
struct told_problems {
  const char *name;
  colors::message_limit limit;
  colors::left_out_for_tcsh left_out;
  colors::left_out_lines left_out_lines;
  // open_memstream allocates this buffer and moves it as the text grows. Pointer and size are up
  // to date only after a flush or close of held, and the buffer is ours to free.
  char *held_text = nullptr;
  std::size_t held_size = 0;
  std::FILE *held = nullptr;  // opened at the first message
  // Keeps a failed open_memstream from being tried again at each message, so that once one message
  // has gone to stderr the later ones follow it there in order.
  bool held_failed = false;

  explicit told_problems(const char *file) : name(file) {}
  told_problems(const told_problems &) = delete;
  told_problems &operator=(const told_problems &) = delete;
  ~told_problems() {
    // The stream is closed before the buffer is freed, as fclose still writes what is pending into
    // it and may move it. Where no message came, held_text is null and free does nothing.
    if (held != nullptr)
      std::fclose(held);
    std::free(held_text);
  }
  // Where the messages go: held, or straight out where memory ran out.
  std::FILE *out() {
    if (held == nullptr && !held_failed) {
      held = ::open_memstream(&held_text, &held_size);
      held_failed = held == nullptr;
    }
    return held != nullptr ? held : stderr;
  }
  void let_out() {
    // The flush brings held_text and held_size up to date. Nothing is marked as written, so a
    // second call would print the same messages again.
    if (held == nullptr || std::fflush(held) != 0)
      return;
    colors::write_text(stderr, std::string_view(held_text, held_size));
  }
};

// Given to the reader only when commands for tcsh are printed; with a null entry callback the
// reader skips building a db_entry for each line.
void note_c_shell_entry(void *context, const colors::db_entry &entry) {
  static_cast<told_problems *>(context)->left_out.note(entry);
}

void report_problem(void *context, const colors::db_problem &problem) {
  told_problems &told = *static_cast<told_problems *>(context);
  // Noted before the limit is asked, so that run_on weighs all the problems against the number of
  // lines, not just those that were admitted as messages.
  told.left_out_lines.note(problem);
  if (!told.limit.admit())
    return;
  std::FILE *out = told.out();
  // self.name is a string_view and need not end in a NUL, hence the explicit length.
  std::fprintf(out, "%.*s: %s:%llu: ", static_cast<int>(self.name.size()), self.name.data(),
               told.name, problem.line);
  colors::write_problem(out, problem);
  std::fputc('\n', out);
}

// How many messages were held back.
void report_held_back(const told_problems &told) {
  if (told.limit.held_back == 0)
    return;
  colors::print_warning(stderr, self.name, "%s: %zu more %s not shown", told.name,
                        told.limit.held_back, told.limit.held_back == 1 ? "warning" : "warnings");
}

// Reports a failure with the database in the form of the open failure.
int database_failure(const char *name, int error) {
  // The error number goes back to the caller and becomes the exit status: a file that does not
  // exist gives ENOENT, which is 2 on Linux.
  colors::print_warning(stderr, self.name, "%s: %s", name, std::strerror(error));
  return error;
}

// Refuses a database whose commands would do harm once evaluated: nothing
// reaches standard output, so the shell keeps the colours it has.
// own is what GNU ls's own colours for the kinds left unset add.
int refuse(const database &db, std::size_t entries, std::size_t longest, std::size_t own) {
  // entries is a length in bytes, not a number of entries: run_on passes the total less own. So a
  // database that gives nothing is still refused when GNU ls's own colours have made the text
  // non-empty.
  if (entries == 0) {
    colors::print_warning(stderr, self.name, "%s: no colour entries: nothing set", db.name);
    return EX_DATAERR;
  }
  if (longest > colors::longest_ls_colors) {
    // Tells whether the added colours alone tip the text over the limit of 131072 - 11 = 131061
    // bytes. With longest 131080 and own 30, the rest is 131050 and would fit, so the message
    // names them; with own 10 the rest is 131070 and it does not.
    const bool by_own = longest - own <= colors::longest_ls_colors;
    colors::print_warning(stderr, self.name,
                          "%s: LS_COLORS would be %zu bytes long%s: Linux refuses to start programs "
                          "with it in the environment (at most %zu): nothing set",
                          db.name, longest,
                          by_own ? " with GNU ls's own colours for the permission kinds it "
                                   "leaves unset" : "",
                          colors::longest_ls_colors);
    return EX_DATAERR;
  }
  return EX_OK;
}

// Turns the error number of a writer into an exit status, for the modes that write through a
// function returning one.
int written(int error) {
  if (error != 0) {
    colors::print_warning(stderr, self.name, "standard output: %s", std::strerror(error));
    return EX_IOERR;
  }
  return EX_OK;
}

// --- Output syntaxes: the last one given wins ---------------------------------

// A syntax's whole behaviour.
struct output_syntax {
  int option;  // cppcheck-suppress unusedStructMember ; row_for_option reads it
  const colors::shell_syntax *shell;  // null for JSON, which no shell runs
  bool utf8_only;  // lines that are not UTF-8 are left out
  // For --depth=auto: the shell picks the variant at start, where commands
  // run at all.
  bool picks_depth;
  bool for_tcsh;  // what tcsh must not be given is left out
};

constexpr output_syntax syntaxes[] = {
    {bourne_option, &colors::bourne_syntax, false, true, false},
    {c_shell_option, &colors::c_shell_syntax, false, true, true},
    {fish_option, &colors::fish_syntax, false, true, false},
    {json_option, nullptr, true, false, false},
};

// --- Modes: two different ones are refused --------------------------------------

// What a mode needs of the database.
enum class reading {
  none,        // no database
  whole,       // its two values, refused as the commands would be
  descriptor,  // the open database, which the mode reads itself
};

// Holds a reference and a pointer, not copies: syntax refers to a row of syntaxes, and background
// to a local of main, which outlives the run.
struct settings {
  const output_syntax &syntax;
  colors::extended_colors extended;
  colors::depth_request depth;
  colors::bsd_ls ls;
  const colors::background *background;  // null where none was given
  bool case_twins;
};

struct job {
  const settings &set;
  const database &db;
  const colors::color_db *read;  // with reading::whole
  const colors::depth_texts *texts;  // the same
};

// Uses j.texts without a test, which holds because its row in modes asks for reading::whole. The
// same goes for show.
int write_commands(const job &j) {
  const colors::shell_syntax *shell = j.set.syntax.shell;
  // shell can be dereferenced here although it is null for JSON, because read_depth refuses an
  // automatic depth for a syntax whose picks_depth is false. With a single variant there is
  // nothing to choose, and the plain commands below do.
  if (j.set.depth.automatic && j.texts->count > 1)
    return written(colors::write_depth_commands(stdout, *shell, j.texts->variants,
                                                j.texts->count));
  const std::string_view ls_colors = j.texts->variants[0].ls_colors;
  const std::string_view lscolors = j.texts->variants[0].lscolors;
  return written(shell != nullptr ? colors::write_shell_commands(stdout, *shell, ls_colors, lscolors)
                                  : colors::write_json(stdout, ls_colors, lscolors));
}

int show(const job &j) {
  const char *columns = colors::environment_value(environment, "COLUMNS");
  // The first variant is enough, as read_depth refuses --depth=auto together with --show.
  colors::shown_values values{j.texts->variants[0].ls_colors, true, j.texts->variants[0].lscolors, true,
                              j.set.ls, j.set.extended};
  // Only a depth below direct or a background can make the drawn text differ from what was read.
  // The text given here is the one before those changes, but with repeated keys, case twins and
  // GNU ls's own kinds already dealt with.
  if (j.set.depth.fixed != colors::color_depth::direct || j.set.background != nullptr)
    values.before_depth = j.read->ls_colors.view();
  values.for_background = j.set.background != nullptr;
  return written(colors::write_show(stdout, values, colors::terminal_width(STDOUT_FILENO, columns)));
}

int check(const job &j) {
  // Reads the descriptor itself, so none of the steps that run_on applies to a whole reading have
  // happened.
  const colors::check_result result =
      colors::check_color_db(j.db.fd, j.db.name, stdout, j.set.ls, j.set.depth.fixed,
                             j.set.background);
  if (result.error != 0)
    return database_failure(j.db.name, result.error);
  const int status = finished();
  // A failure to write the findings outranks the warnings: 1 means that the list came out whole
  // and holds at least one warning.
  return status != EX_OK ? status : result.warned ? 1 : EX_OK;
}

int print_sample(const job &) {
  colors::write_text(stdout, colors::sample_database());
  return finished();
}

// One row is a mode's whole behaviour: main checks the operands by it, run decides whether to open
// a file, and run_on whether to read it before calling run.
struct mode {
  int option;  // no_option for the default
  colors::operand_rule operands;
  reading reads;
  bool utf8_only;  // as the output syntax asks, or never
  int (*run)(const job &);
};

// Only the default mode lets the syntax ask for UTF-8, so --json together with --show still draws
// lines that are not UTF-8.
constexpr mode modes[] = {
    {colors::no_option, colors::operand_rule::one, reading::whole, true, write_commands},
    {show_option, colors::operand_rule::one, reading::whole, false, show},
    {check_option, colors::operand_rule::one, reading::descriptor, false, check},
    {print_database_option, colors::operand_rule::none, reading::none, false, print_sample},
};

// For reading::whole the order is fixed: read, refuse what is no database, print the held
// messages, settle repeated keys, add twins and GNU ls's own kinds, filter for tcsh, make the
// depth variants, and refuse the result if empty or too long. The mode runs last, so nothing is on
// standard output when a step fails.
int run_on(const mode &asked, const settings &set, const database &db) {
  if (asked.reads != reading::whole)
    return asked.run({set, db, nullptr, nullptr});
  colors::color_db result;
  told_problems told{db.name};
  // The filter applies only where commands are printed: --csh with --show draws the entries that
  // tcsh would not be given.
  const bool c_shell = asked.option == colors::no_option && set.syntax.for_tcsh;
  const colors::db_listener listener{report_problem, c_shell ? note_c_shell_entry : nullptr,
                                     &told};
  const int read_error = colors::read_color_db(db.fd, result, set.extended, &listener,
                                               asked.utf8_only && set.syntax.utf8_only);
  // Asked only after a complete reading: a failed read returns before result.lines is set, which
  // leaves it 0. Returning here drops the held messages in favour of this one.
  if (read_error == 0 && told.left_out_lines.are_most_of(result.lines)) {
    colors::print_warning(stderr, self.name,
                          "%s: not a colour database: %zu of its %llu lines are no colour "
                          "entries: nothing set",
                          db.name, told.left_out_lines.count, result.lines);
    return EX_DATAERR;
  }
  // Printed even when the read failed, so that the warnings on the lines before the failure come
  // out ahead of it. The count of messages held back comes after left_out.report, which is given
  // the same limit.
  told.let_out();
  told.left_out.report(stderr, self.name, told.name, told.limit);
  report_held_back(told);
  if (read_error != 0)
    return database_failure(db.name, read_error);
  // A text past the limit is refused, and not all of it is kept.
  const bool kept = result.ls_colors.total_size() <= colors::longest_ls_colors;
  // The same array goes through the three steps below, from the questions to add_gnu_own_kinds, so
  // they must stay in this order.
  colors::key_question kinds[colors::permission_kind_count];
  colors::ask_permission_kinds(kinds);
  // Skipped for a text past the limit, which is incomplete and needs only its length for the
  // refusal.
  if (kept && !colors::keep_last_of_each_key(result.ls_colors, kinds, std::size(kinds)))
    return database_failure(db.name, ENOMEM);
  // Twins make the text longer, and kept is not worked out again: a text that grows past the limit
  // here is caught by refuse at the end.
  if (kept && set.case_twins) {
    colors::text_buffer twinned;
    if (!colors::write_case_twins(result.ls_colors.view(), twinned))
      return database_failure(db.name, ENOMEM);
    result.ls_colors.swap(twinned);
  }
  // The number of bytes added, kept apart so that refuse can tell the database's own text from
  // them.
  const std::size_t own =
      kept ? colors::add_gnu_own_kinds(result.ls_colors, result.lscolors, kinds) : 0;
  // A text_buffer remembers that it could not grow, so one question after the last addition covers
  // the additions before it.
  if (result.ls_colors.failed())
    return database_failure(db.name, ENOMEM);
  colors::letters_for_bsd_ls(result.lscolors, set.ls);
  // Taken once the buffer has its final text, since a change to it could leave the view pointing
  // at memory given up.
  std::string_view ls_colors = result.ls_colors.view();
  std::size_t total = result.ls_colors.total_size();
  colors::text_buffer for_c_shell;
  if (c_shell) {
    if (!colors::for_tcsh(ls_colors, for_c_shell) || for_c_shell.failed())
      return database_failure(db.name, ENOMEM);
    // Takes off just what the filter removed, as total also counts bytes that were not kept: with
    // total 200000, a view of 131070 and a filtered text of 131000, it becomes 199930.
    total -= ls_colors.size() - for_c_shell.view().size();
    ls_colors = for_c_shell.view();
  }
  colors::depth_texts texts;
  if (!texts.make(ls_colors, total, result.lscolors, set.ls, set.depth, set.background))
    return database_failure(db.name, ENOMEM);
  // The longest of the variants, whichever the shell would pick.
  if (const int refused = refuse(db, total - own, texts.longest, own))
    return refused;
  return asked.run({set, db, &result, &texts});
}

int run(const mode &asked, const settings &set, const char *operand) {
  // Comes before operand is looked at, as a mode without a database has none to give.
  if (asked.reads == reading::none)
    return asked.run({set, {nullptr, -1}, nullptr, nullptr});
  // A file whose name is a lone dash can still be read as ./-
  const bool from_stdin = std::strcmp(operand, "-") == 0;
  const database db{from_stdin ? "standard input" : operand,
                    from_stdin ? STDIN_FILENO : ::open(operand, O_RDONLY | O_CLOEXEC)};
  // errno is read straight after open, before another call can change it.
  if (db.fd < 0)
    return database_failure(db.name, errno);
  const int status = run_on(asked, set, db);
  // Standard input was not opened here and is left open. The result of close does not matter for a
  // descriptor that was only read.
  if (!from_stdin)
    (void)::close(db.fd);
  return status;
}

// What --depth asks for, or why it cannot be had.
colors::option_error read_depth(const colors::parsed_options &parsed, const output_syntax &syntax,
                                colors::depth_request &depth) {
  // Without the option, depth keeps the defaults of depth_request.
  if (!parsed.has(depth_option))
    return {};
  colors::option_error error =
      colors::read_depth_name(parsed.value(depth_option), depth.fixed, &depth.automatic);
  // Static because error.words keeps a view of its text, which usage prints after this function
  // has returned.
  static constexpr auto fixed_depths = colors::depth_name_list<40>("");
  if (error.format != nullptr)
    return error;
  // A bad name has been reported by now; what follows are good names that do not go with the mode
  // or syntax. The mode is asked before the syntax, so --show --json --depth=auto gets the message
  // about --show.
  if (parsed.mode == print_database_option) {
    error.format = "--depth changes nothing that --print-database prints";
  } else if (depth.automatic && parsed.mode == show_option) {
    error.format = "--show draws one depth: --depth takes %.*s there";
    error.words[0] = fixed_depths.view();
  } else if (depth.automatic && parsed.mode == check_option) {
    error.format = "--check reads one depth: --depth takes %.*s there";
    error.words[0] = fixed_depths.view();
  } else if (depth.automatic && !syntax.picks_depth) {
    error.format = "--depth=auto has the shell pick the depth as it starts, which JSON cannot: "
                   "give %.*s";
    error.words[0] = fixed_depths.view();
  }
  return error;
}

// What --background names; auto asks the terminal, once the options are
// known to be right.
colors::option_error read_background(const colors::parsed_options &parsed, bool &automatic,
                                     colors::background &bg) {
  colors::option_error error;
  if (!parsed.has(background_option))
    return error;
  const std::string_view name = parsed.value(background_option);
  // For auto, bg is left as it came and only the flag is set; main fills in the colour after the
  // last usage check.
  automatic = name == "auto";
  if (!automatic && !colors::background_of_name(name, bg)) {
    error.format = "--background takes dark, light or auto, not '%.*s'";
    error.words[0] = name;
  } else if (parsed.mode == print_database_option) {
    error.format = "--background changes nothing that --print-database prints";
  }
  return error;
}

}  // namespace

// Each check of the options comes before the terminal is asked or a file opened, so a usage error
// has no side effects. The first one found is the only one reported.
int main(int argc, char *argv[], char *envp[]) {
  // Set before anything looks up a variable: TERM and COLORFGBG below, and COLUMNS in show.
  environment = envp;
  // Done before parsing, so that usage errors already carry this name; the built-in one is the
  // fallback.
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
  const output_syntax &syntax = colors::row_for_option(syntaxes, parsed.syntax);
  colors::depth_request depth;
  const colors::option_error depth_error = read_depth(parsed, syntax, depth);
  if (depth_error.format != nullptr)
    return colors::usage(self, depth_error);
  // The platform's own choice stands unless --bsd names another.
  colors::bsd_ls ls = colors::platform_bsd_ls;
  if (parsed.has(bsd_option)) {
    const colors::option_error bsd_error = colors::read_bsd_name(parsed.value(bsd_option), ls);
    if (bsd_error.format != nullptr)
      return colors::usage(self, bsd_error);
  }
  // Refused rather than ignored, since neither mode goes through the step in run_on that writes
  // the twins.
  if (parsed.has(case_twins_option) &&
      (parsed.mode == print_database_option || parsed.mode == check_option)) {
    colors::option_error twins_error;
    twins_error.format = parsed.mode == check_option
                             ? "--check lists what the database holds: --case-twins changes "
                               "nothing it reads"
                             : "--case-twins changes nothing that --print-database prints";
    return colors::usage(self, twins_error);
  }
  bool automatic_background = false;
  // A starting value only: --background overwrites it by name or by asking the terminal, and
  // without the option set.background is null, so it is not used.
  colors::background background = colors::dark_background;
  const colors::option_error background_error =
      read_background(parsed, automatic_background, background);
  if (background_error.format != nullptr)
    return colors::usage(self, background_error);
  const colors::option_error operands = colors::check_operands(
      parsed, asked.operands,
      colors::option_of_id(parsed.mode, option_table, std::size(option_table)), "FILE");
  if (operands.format != nullptr)
    return colors::usage(self, operands);
  if (automatic_background)
    background = colors::automatic_background(colors::environment_value(environment, "TERM"),
                                              colors::environment_value(environment, "COLORFGBG"));
  const settings set{syntax,
                     parsed.has(nearest_option) ? colors::extended_colors::nearest
                                                : colors::extended_colors::ignored,
                     depth, ls, parsed.has(background_option) ? &background : nullptr,
                     parsed.has(case_twins_option)};
  return run(asked, set, parsed.operand[0]);
}
