// The option parser both programs share.
#include "common/options.h"

#include "common/cli.h"

namespace colors {
namespace {

// Turns argv into settings, a mode, values and operands by matching each word against a caller's
// option table, and prints usage and help from that same table. parse_options walks the words and
// hands each to the parser, whose methods record into the caller's parsed_options and return false
// to end the walk. A refusal is kept as a format with its words, so nothing is printed until
// print_option_error is called. Operands are only collected during the walk; check_operands judges
// them afterwards against the rule it is given.
bool is_prefix(std::string_view prefix, std::string_view name) {
  return prefix.size() <= name.size() && std::string_view(name.data(), prefix.size()) == prefix;
}

const option_spec *option_of_letter(char letter, const option_spec *table, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (table[i].letter != 0 && table[i].letter == letter)
      return &table[i];
  return nullptr;
}

// The option a long name picks out, whole or as any prefix that means one
// option only; full is then the name it stands for. Null when it names none;
// ambiguous is set when it could name options that differ.
const option_spec *option_of_name(std::string_view name, const option_spec *table,
                                  std::size_t count, std::string_view &full, bool &ambiguous) {
  // With "list" and "list-all" on different options, "li" is ambiguous, while "list" matches whole
  // and wins wherever it stands in the table, clearing an ambiguity noted earlier. Two names of
  // the same option that share a prefix are no ambiguity.
  const option_spec *found = nullptr;
  ambiguous = false;
  if (name.empty())
    return found;
  for (std::size_t i = 0; i < count; ++i)
    for (const std::string_view candidate : table[i].names) {
      if (candidate.empty() || !is_prefix(name, candidate))
        continue;
      if (candidate == name) {
        full = candidate;
        ambiguous = false;
        return &table[i];
      }
      if (found == nullptr) {
        found = &table[i];
        full = candidate;
      } else if (found != &table[i]) {
        ambiguous = true;
      }
    }
  return found;
}

// The name an option is known by in messages.
std::string_view name_of(const option_spec &option) {
  return option.names[0];
}

// Holds parsed by reference, so whatever was recorded before a refusal stays in the caller's
// object.
struct parser {
  const option_spec *table;
  std::size_t count;
  parsed_options &parsed;
  option_error error;

  bool refuse(const char *format, std::string_view word, std::string_view second = {}) {
    error.format = format;
    error.words[0] = word;
    error.words[1] = second;
    return false;
  }

  // False to stop: after an immediate option, or a refusal.
  bool take(const option_spec &option) {
    // The id serves as a bit number here, so each id in a table must be at least 0 and smaller
    // than the width of unsigned.
    parsed.given |= 1u << option.id;
    switch (option.role) {
    case option_role::setting:
      break;
    case option_role::syntax:
      parsed.syntax = option.id;
      break;
    case option_role::mode:
      // Giving the same mode twice is accepted; only a different one is refused. The earlier id
      // came from this table, so looking it up again finds an option.
      if (parsed.mode != no_option && parsed.mode != option.id) {
        const option_spec *first = option_of_id(parsed.mode, table, count);
        return refuse("--%.*s and --%.*s cannot be used together", name_of(*first),
                      name_of(option));
      }
      parsed.mode = option.id;
      break;
    case option_role::immediate:
      parsed.immediate = option.id;
      // Stops the walk with error untouched, which is how this differs from a refusal; later words
      // are not read.
      return false;
    }
    return true;
  }

  // A long option, and for one that takes a value the argument after it
  // where the value is not given with '='; next is that argument or null.
  bool long_option(std::string_view arg, const char *next, bool &took_next) {
    const std::size_t equals = arg.find('=');
    // For "name=x" equals is 4, so name is "name" and the value starts at byte 5. Without '=' name
    // is as long as arg, and the size comparisons below use that to tell whether a value was
    // attached.
    const std::string_view name(arg.data(), equals == std::string_view::npos ? arg.size() : equals);
    std::string_view full;
    bool ambiguous = false;
    const option_spec *option = option_of_name(name, table, count, full, ambiguous);
    if (option == nullptr)
      return refuse("unrecognized option '--%.*s'", arg);
    if (ambiguous)
      return refuse("option '--%.*s' is ambiguous", arg);
    if (option->value.empty()) {
      if (name.size() != arg.size())
        return refuse("option '--%.*s' doesn't allow an argument", full);
    } else if (name.size() != arg.size()) {
      // An attached value may be empty: "--name=" sets an empty one and does not reach for the
      // next argument.
      parsed.set_value(option->id, std::string_view(arg.data() + equals + 1, arg.size() - equals - 1));
    } else if (next != nullptr) {
      // The next argument is taken whatever it looks like, even when it begins with '-'.
      parsed.set_value(option->id, next);
      took_next = true;
    } else {
      return refuse("option '--%.*s' requires an argument", full);
    }
    return take(*option);
  }

  bool short_options(std::string_view group) {
    for (std::size_t i = 0; i < group.size(); ++i) {
      // Letters take effect from left to right, so in "-ab" a is already recorded when b is
      // refused, and an immediate a keeps b from being looked at.
      const option_spec *option = option_of_letter(group[i], table, count);
      if (option == nullptr)
        return refuse("invalid option -- '%.*s'", std::string_view(group.data() + i, 1));
      if (!take(*option))
        return false;
    }
    return true;
  }
};

}  // namespace

const option_spec *option_of_id(int id, const option_spec *table, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (table[i].id == id)
      return &table[i];
  return nullptr;
}

option_error parse_options(int argc, char *const argv[], const option_spec *table,
                           std::size_t count, parsed_options &parsed) {
  parser p{table, count, parsed, {}};
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    bool going = true;
    // A lone "-" and an empty argument are shorter than two bytes and so count as operands, as
    // does everything after "--".
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      if (parsed.operand_count < 2)
        parsed.operand[parsed.operand_count] = argv[i];
      // Counts past the two that are stored, so operand_count may exceed what operand holds;
      // check_operands needs only the first two.
      ++parsed.operand_count;
    }
    else if (arg == "--")
      options_done = true;
    else if (arg[1] == '-') {
      bool took_next = false;
      going = p.long_option(std::string_view(arg.data() + 2, arg.size() - 2),
                            i + 1 < argc ? argv[i + 1] : nullptr, took_next);
      // Steps over the argument that was used as a value, so it is not read again as an option or
      // operand.
      i += took_next ? 1 : 0;
    } else
      going = p.short_options(std::string_view(arg.data() + 1, arg.size() - 1));
    if (!going)
      break;
  }
  return p.error;
}

option_error check_operands(const parsed_options &parsed, operand_rule rule,
                            const option_spec *mode, std::string_view operand) {
  option_error error;
  if (rule == operand_rule::none && parsed.operand_count > 0) {
    error.format = "--%.*s takes no %.*s, but '%.*s' was given";
    error.words[0] = mode != nullptr ? name_of(*mode) : std::string_view();
    error.words[1] = operand;
    error.words[2] = parsed.operand[0];
  } else if (rule == operand_rule::one && parsed.operand_count == 0) {
    error.format = "no %.*s given";
    error.words[0] = operand;
  } else if (rule != operand_rule::none && parsed.operand_count > 1) {
    // Also reached for a rule that is neither none nor one, which therefore accepts zero or one
    // operand. A count above 1 means operand[1] was stored.
    error.format = "one %.*s only: '%.*s' is one too many";
    error.words[0] = operand;
    error.words[1] = parsed.operand[1];
  }
  return error;
}

void print_option_error(std::FILE *err, std::string_view prog, const option_error &error) {
  // The array keeps the three results alive until the warning is written. All three are passed
  // whatever the format, though some formats use only one or two.
  const shown_word words[3] = {show_word(error.words[0]), show_word(error.words[1]),
                               show_word(error.words[2])};
  print_warning(err, prog, error.format, words[0].size, words[0].text, words[1].size,
                words[1].text, words[2].size, words[2].text);
}

void write_usage(std::FILE *out, std::string_view prog, const option_spec *table,
                 std::size_t count, std::string_view operands) {
  char letters[64] = {};
  std::size_t size = 0;
  // Going through the characters rather than the table lists the letters in ASCII order; an option
  // without a letter holds 0 and never matches. The array gets no terminator when full, so size
  // bounds the printing.
  for (char c = '!'; c <= '~'; ++c)
    for (std::size_t i = 0; i < count; ++i)
      if (table[i].letter == c && !table[i].alone && size < sizeof letters)
        letters[size++] = c;
  std::fprintf(out, "usage: %.*s [-%.*s] %.*s", static_cast<int>(prog.size()), prog.data(),
               static_cast<int>(size), letters, static_cast<int>(operands.size()),
               operands.data());
  for (std::size_t i = 0; i < count; ++i)
    if (table[i].alone)
      std::fprintf(out, " | -%c", table[i].letter);
  std::fputc('\n', out);
}

void write_option_help(std::FILE *out, const option_spec *table, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const option_spec &option = table[i];
    // width adds up what fprintf returns, the characters written so far. Four spaces stand in for
    // a missing letter, and two for the ", " before the first name, so long names line up.
    int width = option.letter != 0 ? std::fprintf(out, "  -%c", option.letter)
                                   : std::fprintf(out, "    ");
    bool named = option.letter != 0;
    for (const std::string_view name : option.names)
      if (!name.empty()) {
        width += std::fprintf(out, "%s--%.*s", named ? ", " : "  ",
                              static_cast<int>(name.size()), name.data());
        named = true;
      }
    if (!option.value.empty())
      width += std::fprintf(out, "=%.*s", static_cast<int>(option.value.size()),
                            option.value.data());
    // Help starts at column 28: "  -a, --all" is 11 wide and gets 17 spaces. A left side of 28 or
    // more still gets one space to separate it.
    std::fprintf(out, "%*s%.*s\n", width < 28 ? 28 - width : 1, "",
                 static_cast<int>(option.help.size()), option.help.data());
  }
}

}  // namespace colors
