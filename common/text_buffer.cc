// Growing the text of an LS_COLORS result.
#include "common/text_buffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace colors {

// Capacity starts at 4096 bytes and doubles until the request fits, so 5000 bytes into an empty
// buffer allocate 8192.
text_buffer::~text_buffer() { std::free(data_); }

bool text_buffer::grow(std::size_t more) {
  if (failed_)
    return false;
  std::size_t wanted = capacity_ < 4096 ? 4096 : capacity_;
  while (wanted - size_ < more) {
    if (wanted > SIZE_MAX / 2) {
      failed_ = true;
      return false;
    }
    wanted *= 2;
  }
  if (wanted == capacity_)
    wanted *= 2;
  void *grown = std::realloc(data_, wanted);
  // A failed realloc leaves the old block allocated, so data_ keeps it for view and the
  // destructor.
  if (grown == nullptr) {
    failed_ = true;
    return false;
  }
  data_ = static_cast<char *>(grown);
  capacity_ = wanted;
  return true;
}

}  // namespace colors
