// The command lines' helpers, the same on every platform.
#include "common/cli.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <sys/ioctl.h>
#include <sysexits.h>

namespace colors {

std::string_view base_name(const char *path, std::string_view fallback) {
  if (path == nullptr || *path == '\0')
    return fallback;
  std::string_view name(path);
  // Stopping at one byte keeps the root: "/usr/bin/" shrinks to "/usr/bin" and then gives "bin",
  // while "///" shrinks to "/".
  while (name.size() > 1 && name.back() == '/')
    name.remove_suffix(1);
  const std::size_t slash = name.rfind('/');
  // A lone "/" is returned whole; cutting after its slash would leave an empty name.
  if (slash != std::string_view::npos && name.size() > 1)
    name.remove_prefix(slash + 1);
  return name;
}

void print_warning(std::FILE *err, std::string_view prog, const char *format,
                   ...) {
  std::fprintf(err, "%.*s: ", static_cast<int>(prog.size()), prog.data());
  va_list args;
  va_start(args, format);
  std::vfprintf(err, format, args);
  va_end(args);
  std::fputc('\n', err);
}

shown_word show_word(std::string_view word) {
  // The text gets no closing NUL, so it must be printed by its size. The worst case, 48 escaped
  // bytes of four characters and the three dots, fills the 195 bytes exactly.
  shown_word shown;
  const bool cut = word.size() > shown_word_bytes;
  const std::size_t count = cut ? shown_word_bytes : word.size();
  constexpr char hex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < count; ++i) {
    // Unsigned, so that a byte of 0x80 or above shifts to an index within hex: 0xe9 becomes \xe9.
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= 0x20 && c < 0x7f) {
      shown.text[shown.size++] = static_cast<char>(c);
      continue;
    }
    shown.text[shown.size++] = '\\';
    shown.text[shown.size++] = 'x';
    shown.text[shown.size++] = hex[c >> 4];
    shown.text[shown.size++] = hex[c & 15];
  }
  if (cut)
    for (int i = 0; i < 3; ++i)
      shown.text[shown.size++] = '.';
  return shown;
}

const char *environment_value(char *const *environment, std::string_view name) {
  for (; environment != nullptr && *environment != nullptr; ++environment) {
    const char *entry = *environment;
    std::size_t i = 0;
    // An entry shorter than name stops the loop at its NUL, before anything past its end is read.
    while (i < name.size() && entry[i] == name[i])
      ++i;
    // The '=' must follow at once, so COLUMNS does not match an entry such as COLUMNS_MAX=9.
    if (i == name.size() && entry[i] == '=')
      return entry + i + 1;
  }
  return nullptr;
}

bool write_text(std::FILE *out, std::string_view text) {
  return text.empty() || std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

int finish_output(std::FILE *out) {
  // The stream's error flag also holds failures of earlier writes, which a flush that succeeds
  // would not report. EIO stands in where errno is 0, so that a failure never returns 0.
  if (std::fflush(out) != 0 || std::ferror(out))
    return errno != 0 ? errno : EIO;
  return 0;
}

std::size_t terminal_width(int fd, const char *columns) {
  winsize size{};
  // A terminal that reports zero columns falls through to the variable.
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)  // fails but on a terminal
    return size.ws_col;
  if (columns != nullptr && *columns != '\0') {
    std::size_t n = 0;
    for (const char *p = columns; *p != '\0'; ++p) {
      // The bound is tested before the next digit is added, so n ends at 1000009 at most and
      // cannot overflow. One wrong character rejects the whole value: "120x" gives 80.
      if (*p < '0' || *p > '9' || n > 100000)
        return 80;
      n = n * 10 + static_cast<std::size_t>(*p - '0');
    }
    if (n > 0)
      return n;
  }
  return 80;
}

int usage(const program &p) {
  write_usage(stderr, p.name, p.options, p.option_count, p.operands);
  return EX_USAGE;
}

int usage(const program &p, const option_error &why) {
  print_option_error(stderr, p.name, why);
  return usage(p);
}

int finished(const program &p) {
  const int error = finish_output(stdout);
  if (error == 0)
    return EX_OK;
  print_warning(stderr, p.name, "standard output: %s", std::strerror(error));
  return error == ENOMEM ? EX_OSERR : EX_IOERR;
}

int help(const program &p) {
  // These writes go unchecked because finished finds their failures in the stream's error flag.
  write_usage(stdout, p.name, p.options, p.option_count, p.operands);
  std::fputs(p.about, stdout);
  write_option_help(stdout, p.options, p.option_count);
  std::fprintf(stdout, "See %s.\n", p.page);
  return finished(p);
}

int version(const program &p, const char *version) {
  std::fprintf(stdout, "%.*s %s\n", static_cast<int>(p.name.size()), p.name.data(), version);
  return finished(p);
}

option_error read_bsd_name(std::string_view name, bsd_ls &ls) {
  option_error error;
  if (!bsd_ls_of_name(name, ls)) {
    error.format = bad_bsd_ls_name;
    error.words[0] = name;
  }
  return error;
}

option_error read_depth_name(std::string_view name, color_depth &depth, bool *automatic) {
  // Static storage keeps a view of either list valid after the return.
  static constexpr auto depths = depth_name_list<40>("");
  static constexpr auto depths_or_auto = depth_name_list<40>("", "auto");
  option_error error;
  if (automatic != nullptr) {
    *automatic = name == "auto";
    // "auto" returns with depth untouched, so the caller must look at *automatic before using
    // depth.
    if (*automatic)
      return error;
  }
  if (!depth_of_name(name, depth)) {
    error.format = "--depth takes %.*s, not '%.*s'";
    error.words[0] = automatic != nullptr ? depths_or_auto.view() : depths.view();
    error.words[1] = name;
  }
  return error;
}

}  // namespace colors
