// The two conversions between LS_COLORS and LSCOLORS.
#include "convert.h"

#include <algorithm>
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

// A letter's colour, 0 for a or A to 7 for h or H.
char color_digit(char designator) {
  return static_cast<char>('0' + (ascii_tolower(designator) - 'a'));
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

// The attribute list of a pair, its numbers joined by ";". The 00 that
// stands for the default foreground is written only where nothing comes
// before it: after 01 or 04 it would reset them.
void append_entry(entry_writer &out, std::string_view key, char fg, char bg) {
  out += key;
  out += '=';
  if (fg == 'x' && bg == 'x') {
    out += "39;49:";
    return;
  }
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
    out += color_digit(fg);
  } else if (first) {
    out += "00";
    first = false;
  }
  if (ascii_tolower(bg) != 'x') {
    separate();
    out += '4';
    out += color_digit(bg);
  }
  out += ':';
}

}  // namespace

// Only the last entry of a position counts, so each is decoded once, at the
// end, from where that entry lies.
lscolors_text ls_colors_to_lscolors(std::string_view ls_colors, extended_colors extended,
                                    lscolors_notes *notes) {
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
  lscolors_notes found;
  for (std::size_t slot = 0; slot < slot_count; ++slot) {
    if (!given[slot])
      continue;
    sgr_losses losses;
    result.set(slot, sgr_to_pair(piece_value(last[slot]), extended, &losses));
    ++found.kinds_given;
    if (!losses.color.empty())
      ++found.colors_lost;
  }
  if (notes != nullptr)
    *notes = found;
  return result;
}

namespace {

// Puts the letter that BSD ls reads from c at place i; false when it reads
// none.
bool take_letter(lscolors_reading &reading, std::size_t i, char c) {
  if (c >= '0' && c <= '7') {
    c = static_cast<char>(c - '0' + 'a');
    reading.digits = true;
  } else if (!((c >= 'a' && c <= 'h') || (c >= 'A' && c <= 'H') || c == 'x' || c == 'X')) {
    reading.bad_position = i + 1;
    reading.bad_byte = c;
    return false;
  }
  reading.letters.letters[i] = c;
  return true;
}

}  // namespace

lscolors_reading read_lscolors(std::string_view value) {
  lscolors_reading reading;
  const std::size_t used = std::min(value.size(), 2 * slot_count);
  reading.extra = value.size() - used;
  for (std::size_t i = 0; i < used; ++i)  // cppcheck-suppress knownConditionTrueFalse
    if (!take_letter(reading, i, value[i]))
      return reading;
  for (std::size_t i = used; i < 2 * slot_count; ++i)
    reading.letters.letters[i] = bsd_default_lscolors[i];
  // BSD ls reads the end of an odd value as the last background, and shows
  // no colour for it.
  if (used % 2 == 1) {
    reading.letters.letters[used] = 'x';
    reading.half_pair = true;
  }
  return reading;
}

ls_colors_entries lscolors_to_ls_colors(const lscolors_text &lscolors) {
  ls_colors_entries result;  // cppcheck-suppress unassignedVariable ; filled through out
  entry_writer out{result};
  for (std::size_t i = 0; i < slot_count; ++i)
    append_entry(out, lscolors_slots[i], lscolors.letters[2 * i], lscolors.letters[2 * i + 1]);
  return result;
}

}  // namespace colors
