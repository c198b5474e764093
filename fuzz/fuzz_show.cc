// --show's picture of any LS_COLORS and LSCOLORS text, at any width: only
// printable ASCII, line ends and SGR sequences, and no line wider than the
// width, or than 20 columns, below which the terminal is left to wrap;
// for either BSD ls.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/properties.h"
#include "common/show.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  if (size < 1)
    return 0;
  const std::size_t width = 1 + data[0] % 200;
  const std::string_view text = fuzz::as_text(data + 1, size - 1);
  const std::size_t split = text.find('\n');
  const std::string_view ls_colors = split == std::string_view::npos ? text : text.substr(0, split);
  const std::string_view lscolors =
      split == std::string_view::npos ? std::string_view() : text.substr(split + 1);
  char *buffer = nullptr;
  std::size_t length = 0;
  std::FILE *out = ::open_memstream(&buffer, &length);
  fuzz::require(out != nullptr, "a memory stream opens");
  const colors::bsd_ls ls = data[0] >= 200 ? colors::bsd_ls::macos : colors::bsd_ls::freebsd;
  colors::write_show(out, {ls_colors, true, lscolors, true, ls, colors::extended_colors::ignored},
                     width);
  std::fclose(out);
  const std::string shown(buffer, length);
  std::free(buffer);
  std::size_t visible = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto c = static_cast<unsigned char>(shown[i]);
    if (c == '\x1b') {
      fuzz::require(i + 1 < shown.size() && shown[i + 1] == '[', "an escape is a CSI");
      std::size_t j = i + 2;
      while (j < shown.size() && ((shown[j] >= '0' && shown[j] <= '9') || shown[j] == ';'))
        ++j;
      fuzz::require(j < shown.size() && shown[j] == 'm', "every escape is SGR");
      i = j;
    } else if (c == '\n') {
      visible = 0;
    } else {
      fuzz::require(c >= 0x20 && c < 0x7f, "only printable ASCII is shown");
      fuzz::require(++visible <= (width < 20 ? 20 : width), "no line is wider than the width");
    }
  }
  return 0;
}
