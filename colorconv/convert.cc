// The two conversions between LS_COLORS and LSCOLORS.
#include "colorconv/convert.h"

#include <cstring>

#include "common/ls_colors.h"
#include "common/text.h"

namespace colors {
namespace {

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
// end.
lscolors_text ls_colors_to_lscolors(std::string_view ls_colors, extended_colors extended,
                                    lscolors_notes *notes) {
  std::string_view last[slot_count] = {};
  bool given[slot_count] = {};
  std::string_view text;
  while (next_entry_text(ls_colors, text)) {
    const int slot = slot_of_entry(text);
    if (slot >= 0) {
      last[slot] = text;
      given[slot] = true;
    }
  }
  lscolors_text result;
  lscolors_notes found;
  for (std::size_t slot = 0; slot < slot_count; ++slot) {
    if (!given[slot])
      continue;
    const ls_colors_entry entry = read_entry(last[slot]);
    found.entries[found.kinds_given] = entry.text;
    sgr_losses losses;
    result.set(slot, sgr_to_pair(entry.value, extended, &losses));
    ++found.kinds_given;
    if (losses.lost_color())
      ++found.colors_lost;
  }
  if (notes != nullptr)
    *notes = found;
  return result;
}

ls_colors_entries lscolors_to_ls_colors(const lscolors_text &lscolors) {
  ls_colors_entries result;  // cppcheck-suppress unassignedVariable ; filled through out
  entry_writer out{result};
  for (std::size_t i = 0; i < slot_count; ++i)
    append_entry(out, lscolors_slots[i], lscolors.letters[2 * i], lscolors.letters[2 * i + 1]);
  return result;
}

}  // namespace colors
