// The LS_COLORS keys of a database that --check has seen, each with the
// line that last set it: its number, and its name and value as the user
// wrote them, held in a text of the table's own.
#ifndef COLORS_KEY_LINES_H
#define COLORS_KEY_LINES_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "colorenv/colordb.h"
#include "common/text_buffer.h"

namespace colors {

class key_lines {
 public:
  struct setting {
    unsigned long long line = 0;  // 0: the key is new
    std::string_view name, value;
  };

  key_lines() = default;
  key_lines(const key_lines &) = delete;
  key_lines &operator=(const key_lines &) = delete;
  ~key_lines();

  // What set the key (star, then key: "*" and ".tar", or "" and "*.tar")
  // before, and now the entry does.
  setting remember(std::string_view star, std::string_view key, const db_entry &e);
  bool failed() const { return failed_; }

  // What last set a key, or a line of 0.
  setting find(std::string_view star, std::string_view key) const;

  // Each key held, in the order first set, with what last set it.
  template <typename Visit>
  void for_each(Visit visit) const {
    for (std::size_t i = 0; i < count_; ++i)
      visit(text(keys_[i].key), setting{keys_[i].line, text(keys_[i].name), text(keys_[i].value)});
  }

 private:
  struct span {
    std::size_t offset, size;
  };
  struct key_line {
    std::uint64_t hash;
    span key, name, value;
    unsigned long long line;
  };

  std::string_view text(span s) const { return {names_.view().data() + s.offset, s.size}; }
  bool keep_text(span &to, std::string_view a, std::string_view b = {});
  bool keep(key_line &k, const db_entry &e);
  static std::uint64_t hash_of(std::string_view star, std::string_view key);
  bool matches(const key_line &seen, std::string_view star, std::string_view key) const;
  bool grow();

  text_buffer names_;
  key_line *keys_ = nullptr;
  std::uint32_t *slots_ = nullptr;  // index into keys_ plus one; 0 is empty
  std::size_t count_ = 0;
  std::size_t slot_count_ = 0;
  bool failed_ = false;
};

}  // namespace colors

#endif
