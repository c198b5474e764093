// Walking the entries of an LS_COLORS value, the one rule every mode of
// both programs reads them by: entries are split at every ':', empty ones
// are skipped, the key is what comes before the first '=', and the value
// is the first run of bytes after it that holds no white space.
#ifndef COLORS_LS_COLORS_H
#define COLORS_LS_COLORS_H

#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/model.h"
#include "common/text.h"

namespace colors {

// Takes the text of the next entry off the front of rest; false when none
// is left. Inline, as a conversion calls it for every entry.
inline bool next_entry_text(std::string_view &rest, std::string_view &text) {
  for (;;) {
    if (rest.empty())
      return false;
    const char *const begin = rest.data();
    const void *colon = std::memchr(begin, ':', rest.size());
    const std::size_t size =
        colon != nullptr ? static_cast<std::size_t>(static_cast<const char *>(colon) - begin)
                         : rest.size();
    rest.remove_prefix(colon != nullptr ? size + 1 : size);
    if (size != 0) {
      text = std::string_view(begin, size);
      return true;
    }
  }
}

// The key of the text of an entry: what comes before its first '=', or all
// of it.
inline std::string_view key_of_entry(std::string_view text) {
  std::size_t size = 0;
#if COLORS_WORD_SCANNERS
  // Eight bytes at a time where eight are there: a '=' becomes a zero byte
  // under the xor, and the lowest byte flagged is the first zero.
  for (; size + 8 <= text.size(); size += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + size, sizeof word);
    word ^= 0x3d3d3d3d3d3d3d3dULL;
    const std::uint64_t zero = (word - 0x0101010101010101ULL) & ~word & 0x8080808080808080ULL;
    if (zero != 0)
      return {text.data(), size + (static_cast<unsigned>(__builtin_ctzll(zero)) >> 3)};
  }
#endif
  while (size < text.size() && text[size] != '=')
    ++size;
  return {text.data(), size};
}

// The position that an entry sets, or -1: its key is one of the eleven.
inline int slot_of_entry(std::string_view text) {
  return text.size() >= 3 && text[2] == '=' ? slot_of_key(std::string_view(text.data(), 2)) : -1;
}

// The last entry of each LSCOLORS position in an LS_COLORS text, the one
// a reader takes; empty where none is given.
struct position_entries {
  std::string_view text[slot_count];
};

// other is given the text of every entry that sets no position, for a
// caller that looks at them in the same walk.
template <typename Other>
position_entries last_entry_of_positions(std::string_view ls_colors, Other other) {
  position_entries last{};
  std::string_view text;
  while (next_entry_text(ls_colors, text)) {
    const int slot = slot_of_entry(text);
    if (slot >= 0)
      last.text[slot] = text;
    else
      other(text);
  }
  return last;
}

inline position_entries last_entry_of_positions(std::string_view ls_colors) {
  return last_entry_of_positions(ls_colors, [](std::string_view) {});
}

struct ls_colors_entry {
  std::string_view text;   // the whole entry, between its ':'s
  std::string_view key;    // the whole entry when it holds no '='
  std::string_view value;  // empty when it holds no '='
  bool has_equals = false;
  // What follows the '=' holds white space, which GNU ls writes to the
  // terminal as it stands; value is then not all of it.
  bool white_space = false;
};

// The parts of the text of an entry.
ls_colors_entry read_entry(std::string_view text);

// Takes the next entry off the front of rest; false when none is left.
inline bool next_ls_colors_entry(std::string_view &rest, ls_colors_entry &entry) {
  std::string_view text;
  if (!next_entry_text(rest, text))
    return false;
  entry = read_entry(text);
  return true;
}

}  // namespace colors

#endif
