// The two conversions between LS_COLORS and LSCOLORS.
#include "convert.h"

#include <cstring>

namespace colors {
namespace {

// The position whose key the piece begins with, or -1.
int slot_of_piece(std::string_view piece) {
  if (piece.size() < 2)
    return -1;
  for (std::size_t i = 0; i < slot_count; ++i)
    if (piece[0] == lscolors_slots[i][0] && piece[1] == lscolors_slots[i][1])
      return static_cast<int>(i);
  return -1;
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

void apply_piece(lscolors_text &lscolors, std::string_view piece) {
  const int slot = slot_of_piece(piece);
  if (slot < 0 || piece.size() < 3 || piece[2] != '=')
    return;
  lscolors.set(static_cast<std::size_t>(slot), sgr_to_pair(piece_value(piece)));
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

void append_entry(entry_writer &out, std::string_view key, char fg, char bg) {
  out += key;
  out += '=';
  if (is_ascii_upper(fg))
    out += "01;";
  if (is_ascii_upper(bg))
    out += "04;";
  if (ascii_tolower(fg) == 'x') {
    out += "00";
  } else {
    out += '3';
    append_int(out, letter_offset(fg));
  }
  if (ascii_tolower(bg) != 'x') {
    out += ";4";
    append_int(out, letter_offset(bg));
  }
  out += ':';
}

}  // namespace

lscolors_text ls_colors_to_lscolors(std::string_view ls_colors) {
  lscolors_text result;
  const char *p = ls_colors.data();
  const char *const end = p + ls_colors.size();
  while (p != end) {
    const void *colon = std::memchr(p, ':', static_cast<std::size_t>(end - p));
    const char *piece_end = colon ? static_cast<const char *>(colon) : end;
    apply_piece(result, std::string_view(p, static_cast<std::size_t>(piece_end - p)));
    p = colon ? piece_end + 1 : end;
  }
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
