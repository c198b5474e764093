// The command lines' helpers, the same on every platform.
#include "common/cli.h"

#include <cerrno>
#include <cstdarg>
#include <sys/ioctl.h>

namespace colors {

std::string_view base_name(const char *path, std::string_view fallback) {
  if (path == nullptr || *path == '\0')
    return fallback;
  std::string_view name(path);
  while (name.size() > 1 && name.back() == '/')
    name.remove_suffix(1);
  const std::size_t slash = name.rfind('/');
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
  shown_word shown;
  const bool cut = word.size() > shown_word_bytes;
  const std::size_t count = cut ? shown_word_bytes : word.size();
  constexpr char hex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < count; ++i) {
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
    while (i < name.size() && entry[i] == name[i])
      ++i;
    if (i == name.size() && entry[i] == '=')
      return entry + i + 1;
  }
  return nullptr;
}

bool write_text(std::FILE *out, std::string_view text) {
  return text.empty() || std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

int finish_output(std::FILE *out) {
  if (std::fflush(out) != 0 || std::ferror(out))
    return errno != 0 ? errno : EIO;
  return 0;
}

std::size_t terminal_width(int fd, const char *columns) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)  // fails but on a terminal
    return size.ws_col;
  if (columns != nullptr && *columns != '\0') {
    std::size_t n = 0;
    for (const char *p = columns; *p != '\0'; ++p) {
      if (*p < '0' || *p > '9' || n > 100000)
        return 80;
      n = n * 10 + static_cast<std::size_t>(*p - '0');
    }
    if (n > 0)
      return n;
  }
  return 80;
}

}  // namespace colors
