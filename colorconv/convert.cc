// The two conversions between LS_COLORS and LSCOLORS.
#include "convert.h"

#include <cstring>

namespace colors {
namespace {

// The positions by the two letters of their keys, plus one: 0 is no key.
struct slot_index {
  unsigned char slot_after[26][26];
};

constexpr slot_index index_slots() {
  slot_index index{};
  for (std::size_t i = 0; i < slot_count; ++i)
    index.slot_after[lscolors_slots[i][0] - 'a'][lscolors_slots[i][1] - 'a'] =
        static_cast<unsigned char>(i + 1);
  return index;
}

constexpr slot_index slots_by_key = index_slots();

// The position of the piece's key when the piece is "key=...", or -1.
int slot_of_entry(const char *piece, std::size_t size) {
  if (size < 3 || piece[2] != '=')
    return -1;
  const unsigned first = static_cast<unsigned char>(piece[0]) - unsigned{'a'};
  const unsigned second = static_cast<unsigned char>(piece[1]) - unsigned{'a'};
  return first < 26 && second < 26 ? slots_by_key.slot_after[first][second] - 1 : -1;
}

// The first run of non-white characters after "key=".
std::string_view piece_value(std::string_view piece) {
  std::size_t begin = 3;
  while (begin < piece.size() && is_space(piece[begin]))
    ++begin;
  std::size_t end = begin;
  while (end < piece.size() && !is_space(piece[end]))
    ++end;
  return {piece.data() + begin, end - begin};
}

// A designator's distance from a, with a byte above 127 counting as its
// value minus 256 whatever the signedness of char.
int letter_offset(char designator) {
  int code = static_cast<unsigned char>(ascii_tolower(designator));
  if (code > 127)
    code -= 256;
  return code - 'a';
}

// Appends to an ls_colors_entries text, which has room for every entry.
struct entry_writer {
  ls_colors_entries &out;

  entry_writer &operator+=(char c) {
    out.text[out.size++] = c;
    return *this;
  }
  entry_writer &operator+=(std::string_view s) {
    std::memcpy(out.text + out.size, s.data(), s.size());
    out.size += s.size();
    return *this;
  }
};

void append_int(entry_writer &out, int value) {
  char digits[12];
  int n = 0;
  const bool negative = value < 0;
  unsigned magnitude = negative ? 0u - static_cast<unsigned>(value)
                                : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative)
    out += '-';
  while (n > 0)
    out += digits[--n];
}

// The attribute list of a pair, its numbers joined by ";". The 00 that
// stands for the default foreground is written only where nothing comes
// before it: after 01 or 04 it would reset them.
void append_entry(entry_writer &out, std::string_view key, char fg, char bg) {
  out += key;
  out += '=';
  bool first = true;
  const auto separate = [&] {
    if (!first)
      out += ';';
    first = false;
  };
  if (is_ascii_upper(fg)) {
    separate();
    out += "01";
  }
  if (is_ascii_upper(bg)) {
    separate();
    out += "04";
  }
  if (ascii_tolower(fg) != 'x') {
    separate();
    out += '3';
    append_int(out, letter_offset(fg));
  } else if (first) {
    out += "00";
    first = false;
  }
  if (ascii_tolower(bg) != 'x') {
    separate();
    out += '4';
    append_int(out, letter_offset(bg));
  }
  out += ':';
}

}  // namespace

// Only the last entry of a position counts, so each is decoded once, at the
// end, from where that entry lies.
lscolors_text ls_colors_to_lscolors(std::string_view ls_colors, extended_colors extended) {
  std::string_view last[slot_count] = {};
  bool given[slot_count] = {};
  const char *p = ls_colors.data();
  const char *const end = p + ls_colors.size();
  while (p != end) {
    const void *colon = std::memchr(p, ':', static_cast<std::size_t>(end - p));
    const char *piece_end = colon ? static_cast<const char *>(colon) : end;
    const auto size = static_cast<std::size_t>(piece_end - p);
    const int slot = slot_of_entry(p, size);
    if (slot >= 0) {
      last[slot] = std::string_view(p, size);
      given[slot] = true;
    }
    p = colon ? piece_end + 1 : end;
  }
  lscolors_text result;
  for (std::size_t slot = 0; slot < slot_count; ++slot)
    if (given[slot])
      result.set(slot, sgr_to_pair(piece_value(last[slot]), extended));
  return result;
}

ls_colors_entries lscolors_to_ls_colors(std::string_view lscolors) {
  // A short value reads as if padded with x: what it does not reach is unset.
  const auto designator = [lscolors](std::size_t i) {
    return i < lscolors.size() ? lscolors[i] : 'x';
  };
  ls_colors_entries result;
  entry_writer out{result};
  for (std::size_t i = 0; i < slot_count; ++i) {
    const char fg = designator(2 * i);
    const char bg = designator(2 * i + 1);
    if (fg != 'x' || bg != 'x')
      append_entry(out, lscolors_slots[i], fg, bg);
  }
  return result;
}

}  // namespace colors
