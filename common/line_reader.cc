// The line reader: blocks read with read(2), a partial line moved to the
// front of the buffer, and the unused part of a long line dropped as it
// comes.
#include "common/line_reader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace colors {

line_reader::~line_reader() { std::free(buffer_); }

bool line_reader::next(std::string_view &line) {
  std::size_t scanned = start_;
  for (;;) {
    const void *newline = scanned == end_ ? nullptr
                          : std::memchr(buffer_ + scanned, '\n', end_ - scanned);
    if (newline != nullptr) {
      const char *const begin = buffer_ + start_;
      const char *const stop = static_cast<const char *>(newline);
      line = std::string_view(begin, static_cast<std::size_t>(stop - begin));
      start_ = static_cast<std::size_t>(stop - buffer_) + 1;
      return true;
    }
    if (!fill()) {
      if (error_ != 0 || end_ == start_)
        return false;
      // A last line without a line end.
      line = std::string_view(buffer_ + start_, end_ - start_);
      start_ = end_;
      return true;
    }
    scanned = start_ + no_line_end_;
  }
}

bool line_reader::next_lines(std::string_view &lines) {
  std::size_t searched = 0;  // bytes after start_ known to hold no line end
  for (;;) {
    std::size_t last = end_;
    const std::size_t floor = start_ + searched;
    // The last line end is looked for only where there is one, so that a
    // long line is searched at memchr's speed.
    if (end_ == floor || std::memchr(buffer_ + floor, '\n', end_ - floor) == nullptr)
      last = floor;
    while (last > floor && buffer_[last - 1] != '\n')
      --last;
    if (last > floor) {
      lines = std::string_view(buffer_ + start_, last - start_);
      start_ = last;
      return true;
    }
    if (!fill()) {
      if (error_ != 0 || end_ == start_)
        return false;
      buffer_[end_++] = '\n';  // the room of the padding allows for it
      std::memset(buffer_ + end_, 0, padding);
      lines = std::string_view(buffer_ + start_, end_ - start_);
      start_ = end_;
      return true;
    }
    searched = no_line_end_;
  }
}

constexpr std::size_t first_capacity = 65536;

// Reading on from a partial line, which lies at the start of the buffer
// once fill has moved it there.
bool line_reader::fill() {
  no_line_end_ = end_ - start_;
  if (at_end_ || error_ != 0)
    return false;
  if (start_ > 0) {
    std::memmove(buffer_, buffer_ + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
    trim_seen_ = 0;  // lines were handed out: this is another one
  }
  // A line as long as the first buffer is asked about at every read, so
  // that each of its bytes is scanned once, as it comes.
  bool dropping = false;
  if (end_ >= first_capacity && trim_.used != nullptr) {
    const std::size_t keep = trim_.used(trim_.state, std::string_view(buffer_, end_), trim_seen_);
    dropping = keep < end_;
    if (dropping)
      end_ = no_line_end_ = keep;
    trim_seen_ = dropping ? 0 : end_;
  }
  // Dropping reads whole blocks, not the few bytes a kept part leaves.
  if (capacity_ - end_ < (dropping ? capacity_ / 2 : 1) && !grow())
    return false;
  return read_some(dropping);
}

bool line_reader::grow() {
  const std::size_t wanted = capacity_ == 0 ? first_capacity : capacity_ * 2;
  // Room for a line end and the padding past it, never counted in capacity_.
  void *grown = wanted > capacity_ && wanted + 1 + padding > wanted
                    ? std::realloc(buffer_, wanted + 1 + padding)
                    : nullptr;
  if (grown == nullptr) {
    error_ = ENOMEM;
    return false;
  }
  buffer_ = static_cast<char *>(grown);
  capacity_ = wanted;
  return true;
}

// Some systems refuse a read of more than INT_MAX bytes.
constexpr std::size_t largest_read = std::size_t{1} << 30;

// Reads what there is, at least one byte; while dropping, what is read is
// thrown away up to the next line end.
bool line_reader::read_some(bool dropping) {
  for (;;) {
    const std::size_t room = capacity_ - end_;
    const ssize_t n = ::read(fd_, buffer_ + end_, room < largest_read ? room : largest_read);
    if (n > 0) {
      std::size_t count = static_cast<std::size_t>(n);
      if (dropping) {
        const void *newline = std::memchr(buffer_ + end_, '\n', count);
        if (newline == nullptr)
          continue;
        const std::size_t from = static_cast<std::size_t>(static_cast<const char *>(newline) - buffer_);
        count = end_ + count - from;
        std::memmove(buffer_ + end_, buffer_ + from, count);
      }
      end_ += count;
      std::memset(buffer_ + end_, 0, padding);
      return true;
    }
    if (n == 0) {
      at_end_ = true;
      return false;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Left non-blocking by whoever shared the descriptor: wait for input.
      pollfd ready = {fd_, POLLIN, 0};
      if (::poll(&ready, 1, -1) >= 0 || errno == EINTR)
        continue;
    } else if (errno == EINTR) {
      continue;
    }
    error_ = errno;
    return false;
  }
}

void line_reader::give_back_unread() {
  const std::size_t unread = end_ - start_;
  if (unread > 0)
    (void)::lseek(fd_, -static_cast<off_t>(unread), SEEK_CUR);
}

}  // namespace colors
