// Reading an LSCOLORS value as BSD ls reads it: the letters a-h, A-H, x and
// X, the digits 0-7 of the older form for a-h, BSD ls's own letters for the
// positions a short value does not reach, and the default colour for a
// byte that is none of these. FreeBSD's and macOS's ls read the same
// letters but draw upper case and X differently, and macOS's has a twelfth
// pair, for dataless files, that no LS_COLORS key stands for.
#ifndef COLORS_LSCOLORS_H
#define COLORS_LSCOLORS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/model.h"

namespace colors {

// The ls whose drawing of LSCOLORS is meant.
enum class bsd_ls : unsigned char { freebsd, macos };

// A user's value means what their own ls draws.
#if defined(__APPLE__)
inline constexpr bsd_ls platform_bsd_ls = bsd_ls::macos;
#else
inline constexpr bsd_ls platform_bsd_ls = bsd_ls::freebsd;
#endif

// freebsd or macos, as --bsd names them.
bool bsd_ls_of_name(std::string_view name, bsd_ls &ls);
// What --bsd says of another name, given as the format's word.
inline constexpr const char *bad_bsd_ls_name = "--bsd takes freebsd or macos, not '%.*s'";
// "FreeBSD's ls" or "macOS's ls".
std::string_view bsd_ls_title(bsd_ls ls);

// macOS's ls reads a twelfth pair, for a dataless file (a placeholder of a
// file kept elsewhere), and takes ah where it is not given.
inline constexpr std::size_t lscolors_places = 2 * slot_count + 2;
inline constexpr color_pair macos_default_dataless = {'a', 'h'};

// A value is good when bad_position is 0.
struct lscolors_reading {
  lscolors_text letters;         // as BSD ls reads them; x for a byte that is no letter
  color_pair dataless = macos_default_dataless;  // the twelfth pair, as read
  bool dataless_given = false;   // the value reaches the twelfth pair
  char given[lscolors_places];   // the bytes of the value, and the padding
  std::uint32_t invalid = 0;     // bit i: the byte at place i is no letter
  std::size_t bad_position = 0;  // the first byte that is no letter, from 1
  char bad_byte = 0;
  bool digits = false;           // some letters were given as digits
  std::size_t extra = 0;         // letters past the 24th, left out
  bool half_pair = false;        // an odd length: the last background is x

  bool is_invalid(std::size_t place) const { return (invalid >> place & 1) != 0; }
};

lscolors_reading read_lscolors(std::string_view value);

// What an ls draws for a pair: colour 0-7 or -1 on each side, bold and
// underline. FreeBSD's: upper case in front is bold, behind underline, X
// in front plain and behind underline. macOS's: upper case on either side
// is bold, X is plain, nothing is underlined.
struct pair_look {
  int fg = -1, bg = -1;
  bool bold = false, underline = false;

  bool operator==(const pair_look &o) const {
    return fg == o.fg && bg == o.bg && bold == o.bold && underline == o.underline;
  }
};

// What a byte is as a letter, in one table, as every conversion of
// LSCOLORS reads each pair: its colour 0-7 (8 for none), and whether it is
// upper case or X.
struct letter_table {
  unsigned char color[256];
  unsigned char kind[256];  // 1: A-H, 2: X
};

constexpr letter_table make_letter_table() {
  letter_table table{};
  for (int c = 0; c < 256; ++c) {
    table.color[c] = c >= 'a' && c <= 'h'   ? static_cast<unsigned char>(c - 'a')
                     : c >= 'A' && c <= 'H' ? static_cast<unsigned char>(c - 'A')
                                            : 8;
    table.kind[c] = c >= 'A' && c <= 'H' ? 1 : c == 'X' ? 2 : 0;
  }
  return table;
}

inline constexpr letter_table letters_read = make_letter_table();

// A letter's colour 0-7, or -1 for none.
inline int color_of_letter(char letter) {
  const unsigned char color = letters_read.color[static_cast<unsigned char>(letter)];
  return color == 8 ? -1 : color;
}

inline pair_look look_of_pair(color_pair pair, bsd_ls ls) {
  const auto fg = static_cast<unsigned char>(pair.fg), bg = static_cast<unsigned char>(pair.bg);
  pair_look look;
  look.fg = color_of_letter(pair.fg);
  look.bg = color_of_letter(pair.bg);
  if (ls == bsd_ls::macos) {
    look.bold = letters_read.kind[fg] == 1 || letters_read.kind[bg] == 1;
  } else {
    look.bold = letters_read.kind[fg] == 1;
    look.underline = letters_read.kind[bg] != 0;
  }
  return look;
}

// The letters with which ls draws what a pair of sgr_to_pair means (upper
// case in front for bold, behind for underline), as near as it can;
// unshown, when given, is told whether it draws less than that.
color_pair pair_for_bsd_ls(color_pair meant, bsd_ls ls, bool *unshown = nullptr);

// The same for every pair of a text; returns how many draw less.
std::size_t letters_for_bsd_ls(lscolors_text &letters, bsd_ls ls);

}  // namespace colors

#endif
