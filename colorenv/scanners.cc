// The scan of a line too long for the line reader's first buffer.
#include "colorenv/scanners.h"

#include "common/cli.h"
#include "common/keywords.h"

namespace colors {
namespace {

std::size_t skip_white_in(std::string_view line, std::size_t at) {
  while (at < line.size() && byte_class(line[at]) == white_byte)
    ++at;
  return at;
}

// The end of the word at line[at], or the line's size; no padding needed.
std::size_t skip_word_in(std::string_view line, std::size_t at) {
#if COLORS_WORD_SCANNERS
  while (line.size() - at >= 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, line.data() + at, sizeof bytes);
    const std::uint64_t low = space_or_below(bytes);
    if (low == 0) {
      at += 8;
      continue;
    }
    at += static_cast<std::size_t>(__builtin_ctzll(low) >> 3);
    if (byte_class(line[at]) != word_byte)
      return at;
    ++at;
  }
#endif
  while (at < line.size() && byte_class(line[at]) == word_byte)
    ++at;
  return at;
}

}  // namespace

std::size_t used_part_of_long_line(void *state, std::string_view line, std::size_t seen) {
  long_line_scan &scan = *static_cast<long_line_scan *>(state);
  // A byte-order mark counts only before the first line, which this cannot
  // tell; keeping more than needed is safe.
  const std::size_t start = starts_with_byte_order_mark(line) ? byte_order_mark.size() : 0;
  if (seen == 0) {
    scan = long_line_scan{};
    scan.at = start;
  }
  const char kind = line[start];
  if (kind == '#' || kind == '\0')
    return 0;
  const bool keyword_line = kind != '*' && kind != '.';
  std::size_t at = scan.at;
  switch (scan.phase) {
  case long_line_scan::leading_white:
    at = skip_white_in(line, at);
    if (at == line.size())
      break;
    scan.name_begin = at;
    scan.phase = long_line_scan::name;
    [[fallthrough]];
  case long_line_scan::name:
    at = skip_word_in(line, at);
    // Of a word that is no keyword, what a warning shows of it.
    if (at == line.size()) {
      if (keyword_line && at - scan.name_begin > shown_word_bytes)
        return scan.name_begin + shown_word_bytes + 1;
      break;
    }
    if (keyword_line &&
        find_keyword(std::string_view(line.data() + scan.name_begin, at - scan.name_begin)) ==
            nullptr)
      return at - scan.name_begin > shown_word_bytes ? scan.name_begin + shown_word_bytes + 1
                                                      : at;
    // The NUL itself is kept, for the warning that it cuts the line.
    if (line[at] == '\0')
      return at + 1;
    scan.phase = long_line_scan::white;
    [[fallthrough]];
  case long_line_scan::white:
    at = skip_white_in(line, at);
    if (at == line.size())
      break;
    scan.phase = long_line_scan::value;
    [[fallthrough]];
  case long_line_scan::value:
    at = skip_word_in(line, at);
    if (at < line.size())
      return line[at] == '\0' ? at + 1 : at;
    break;
  }
  scan.at = at;
  return line.size();
}


}  // namespace colors
