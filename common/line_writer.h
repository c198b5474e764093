// The lines that --show writes: each cut with "..." where it would pass
// the terminal's width, input shown safely, and escape sequences taking no
// room.
#ifndef COLORS_LINE_WRITER_H
#define COLORS_LINE_WRITER_H

#include <cstddef>
#include <cstdio>
#include <numeric>
#include <string_view>

namespace colors {

// How a byte of the input is shown: itself when printable ASCII, else \xHH.
inline std::size_t shown_size(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x20 && u < 0x7f ? 1 : 4;
}

inline std::size_t shown_size(std::string_view text) {
  return std::accumulate(text.begin(), text.end(), std::size_t{0},
                         [](std::size_t size, char c) { return size + shown_size(c); });
}

// Lines of the picture, each cut with "..." where it would pass the width;
// escape sequences take no room.
class line_writer {
 public:
  line_writer(std::FILE *out, std::size_t width) : out_(out), width_(width) {}

  // Writes text from the input, shown safely, in at least pad columns.
  void text(std::string_view input, std::size_t pad = 0) {
    const std::size_t start = used_;
    const bool fits = used_ + shown_size(input) <= width_;
    for (const char c : input) {
      if (cut_ || (!fits && used_ + shown_size(c) + 3 > width_)) {
        cut();
        return;
      }
      put(c);
    }
    for (; used_ - start < pad && used_ < width_; ++used_)
      std::fputc(' ', out_);
  }

  // Writes prefix, input and suffix in room columns at most, the input cut
  // and marked with "..." where they do not fit, then spaces up to pad
  // columns from where the field began.
  void field(std::string_view prefix, std::string_view input, std::string_view suffix,
             std::size_t room, std::size_t pad) {
    const std::size_t start = used_;
    const std::size_t frame = shown_size(prefix) + shown_size(suffix);
    text(prefix);
    if (frame + shown_size(input) <= room) {
      text(input);
    } else {
      std::size_t budget = room > frame + 3 ? room - frame - 3 : 0;
      for (const char c : input) {
        if (shown_size(c) > budget)
          break;
        budget -= shown_size(c);
        text(std::string_view(&c, 1));
      }
      text("...");
    }
    text(suffix);
    for (; used_ - start < pad && used_ < width_; ++used_)
      std::fputc(' ', out_);
  }
  void field(std::string_view prefix, std::string_view input, std::string_view suffix,
             std::size_t room) {
    field(prefix, input, suffix, room, room);
  }

  // The columns left on the line.
  std::size_t room() const { return width_ > used_ ? width_ - used_ : 0; }

  // The same in the colours of an SGR attribute list, then the reset;
  // uncoloured when sgr is empty.
  void colored(std::string_view sgr, std::string_view input, std::size_t pad = 0) {
    if (cut_)
      return;
    const std::size_t start = used_;
    if (!sgr.empty())
      std::fprintf(out_, "\x1b[%.*sm", static_cast<int>(sgr.size()), sgr.data());
    text(input);
    if (!sgr.empty())
      std::fputs("\x1b[0m", out_);
    if (!cut_ && used_ - start < pad)
      text("", pad - (used_ - start));
  }

  // Ends the line; the next one starts empty.
  void end() {
    std::fputc('\n', out_);
    used_ = 0;
    cut_ = false;
  }

 private:
  void put(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (shown_size(c) == 1) {
      std::fputc(c, out_);
    } else {
      constexpr char hex[] = "0123456789abcdef";
      std::fprintf(out_, "\\x%c%c", hex[u >> 4], hex[u & 15]);
    }
    used_ += shown_size(c);
  }
  void cut() {
    if (cut_)
      return;
    for (int dots = 0; dots < 3 && used_ < width_; ++dots, ++used_)
      std::fputc('.', out_);
    cut_ = true;
  }

  std::FILE *out_;
  std::size_t width_;
  std::size_t used_ = 0;
  bool cut_ = false;
};

}  // namespace colors

#endif
