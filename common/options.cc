// The option parser both programs share.
#include "options.h"

namespace colors {
namespace {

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

struct parser {
  const option_spec *table;
  std::size_t count;
  const option_sink &sink;
  option_error error;
  bool stopped = false;

  bool refuse(const char *format, std::string_view word) {
    error = {format, word};
    return false;
  }

  bool take(const option_spec &option) {
    stopped = !sink.option(sink.context, option.id);
    return !stopped;
  }

  bool long_option(std::string_view arg) {
    const std::size_t equals = arg.find('=');
    const std::string_view name(arg.data(), equals == std::string_view::npos ? arg.size() : equals);
    std::string_view full;
    bool ambiguous = false;
    const option_spec *option = option_of_name(name, table, count, full, ambiguous);
    if (option == nullptr)
      return refuse("unrecognized option '--%.*s'", arg);
    if (ambiguous)
      return refuse("option '--%.*s' is ambiguous", arg);
    if (name.size() != arg.size())
      return refuse("option '--%.*s' doesn't allow an argument", full);
    return take(*option);
  }

  bool short_options(std::string_view group) {
    for (std::size_t i = 0; i < group.size(); ++i) {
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

option_error parse_options(int argc, char *const argv[], const option_spec *table,
                           std::size_t count, const option_sink &sink, operands &found) {
  parser p{table, count, sink, {}};
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    bool going = true;
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      if (found.count++ == 0)
        found.first = argv[i];
    }
    else if (arg == "--")
      options_done = true;
    else if (arg[1] == '-')
      going = p.long_option(std::string_view(arg.data() + 2, arg.size() - 2));
    else
      going = p.short_options(std::string_view(arg.data() + 1, arg.size() - 1));
    if (!going)
      break;
  }
  return p.error;
}

void print_option_error(std::FILE *err, std::string_view prog, const option_error &error) {
  print_warning(err, prog, error.format, static_cast<int>(error.word.size()), error.word.data());
}

void write_option_help(std::FILE *out, const option_spec *table, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const option_spec &option = table[i];
    int width = option.letter != 0 ? std::fprintf(out, "  -%c", option.letter)
                                   : std::fprintf(out, "    ");
    bool named = option.letter != 0;
    for (const std::string_view name : option.names)
      if (!name.empty()) {
        width += std::fprintf(out, "%s--%.*s", named ? ", " : "  ",
                              static_cast<int>(name.size()), name.data());
        named = true;
      }
    std::fprintf(out, "%*s%.*s\n", width < 28 ? 28 - width : 1, "",
                 static_cast<int>(option.help.size()), option.help.data());
  }
}

}  // namespace colors
