// The growable text in which the programs build their results: an
// LS_COLORS value of any size, rewritten in place where entries are
// dropped, and past the length a text can be used at, only counted.
#ifndef COLORS_TEXT_BUFFER_H
#define COLORS_TEXT_BUFFER_H

#include <cstddef>
#include <string_view>
#include <utility>

namespace colors {

// An append-only text that grows with realloc, so that a large result is
// never held twice while it grows. An allocation failure is recorded rather
// than thrown: after one, failed() is true and reserve gives nothing.
class text_buffer {
 public:
  text_buffer() = default;
  text_buffer(const text_buffer &) = delete;
  text_buffer &operator=(const text_buffer &) = delete;
  ~text_buffer();

  // Room for at least more bytes past the end, to be filled and then
  // counted with commit; null after a failed allocation.
  char *reserve(std::size_t more) {
    return more <= capacity_ - size_ || grow(more) ? data_ + size_ : nullptr;
  }
  void commit(std::size_t count) { size_ += count; }
  // Counts bytes that are not kept, for a text that is only measured once
  // it is too long to use.
  void count_only(std::size_t count) { counted_ += count; }

  std::string_view view() const { return {data_, size_}; }
  // The kept bytes, to be rewritten in place, and a shorter end for them.
  char *data() { return data_; }
  void truncate(std::size_t size) {
    if (size < size_)
      size_ = size;
  }
  // Takes other's text, and gives it this one.
  void swap(text_buffer &other) {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(counted_, other.counted_);
    std::swap(failed_, other.failed_);
  }
  // What is kept, and what was only counted.
  std::size_t total_size() const { return size_ + counted_; }
  bool failed() const { return failed_; }

 private:
  bool grow(std::size_t more);

  char *data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t counted_ = 0;
  bool failed_ = false;
};

}  // namespace colors

#endif
