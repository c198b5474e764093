// Reading the lines of an input of any size from a file descriptor, a line
// or a block of whole lines at a time, with memory that follows what the
// caller uses of a long line rather than its length.
#ifndef COLORS_LINE_READER_H
#define COLORS_LINE_READER_H

#include <cstddef>
#include <string_view>

namespace colors {

// For a line that has outgrown the reader's first buffer: how many
// of its first bytes the caller will use. The reader drops the rest of the
// line as it reads it, so that memory follows what is used, not the line's
// length; the whole size keeps the line, and the buffer grows. seen is how
// much of the same line an earlier call kept whole (0 for a new line), so
// that a scan can go on from there with what it kept in state.
struct line_trimmer {
  std::size_t (*used)(void *state, std::string_view partial_line, std::size_t seen);
  void *state;
};

// Reads lines of any length from a file descriptor, waiting for input on a
// descriptor left non-blocking.
class line_reader {
 public:
  // Every block that next_lines hands out is followed by this many readable
  // bytes, so that a scanner may read a word or a line end several bytes at
  // a time without checking for the end of the block.
  static constexpr std::size_t padding = 16;

  explicit line_reader(int fd, line_trimmer trim = {nullptr, nullptr})
      : fd_(fd), trim_(trim) {}
  line_reader(const line_reader &) = delete;
  line_reader &operator=(const line_reader &) = delete;
  ~line_reader();

  // The next line, without its line feed; false at the end of the input or
  // on a failure, which error() then names (0 for the end).
  bool next(std::string_view &line);
  // As many whole lines as were read, the last one ended by a line feed
  // even where the input does not end in one, followed by padding readable
  // bytes.
  bool next_lines(std::string_view &lines);
  int error() const { return error_; }
  // Moves a seekable input back to just after the lines taken so far, so
  // that what was read ahead stays for the next reader.
  void give_back_unread();

 private:
  bool fill();
  bool grow();
  bool read_some(bool dropping);

  int fd_;
  line_trimmer trim_;
  std::size_t trim_seen_ = 0;  // what the trimmer kept of the partial line
  std::size_t no_line_end_ = 0;  // bytes after start_ known to hold no line end
  char *buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t start_ = 0;  // first byte not yet handed out
  std::size_t end_ = 0;    // one past the last byte read
  int error_ = 0;
  bool at_end_ = false;
};

}  // namespace colors

#endif
