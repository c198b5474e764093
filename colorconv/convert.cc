// The two conversions between LS_COLORS and LSCOLORS.
#include "colorconv/convert.h"

#include "colorconv/unreadable.h"

#include "common/ls_colors.h"

namespace colors {
namespace {

// Appends to an ls_colors_entries text, which has room for every entry.
struct entry_writer {
  ls_colors_entries &out;

  entry_writer &operator+=(char c) {
    out.text[out.size++] = c;
    return *this;
  }
  // Byte by byte: every piece is a few bytes, less than a call costs.
  entry_writer &operator+=(std::string_view s) {
    for (const char c : s)
      out.text[out.size++] = c;
    return *this;
  }
};

// The attribute list of a look, its numbers joined by ";". The 00 that
// stands for the default foreground is written only where nothing comes
// before it: after 01 or 04 it would reset them.
void append_entry(entry_writer &out, std::string_view key, const pair_look &look) {
  out += key;
  out += '=';
  if (look.fg < 0 && look.bg < 0 && !look.bold && !look.underline) {
    out += "39;49:";
    return;
  }
  bool first = true;
  const auto separate = [&] {
    if (!first)
      out += ';';
    first = false;
  };
  if (look.bold) {
    separate();
    out += "01";
  }
  if (look.underline) {
    separate();
    out += "04";
  }
  if (look.fg >= 0) {
    separate();
    out += '3';
    out += static_cast<char>('0' + look.fg);
  } else if (first) {
    out += "00";
    first = false;
  }
  if (look.bg >= 0) {
    separate();
    out += '4';
    out += static_cast<char>('0' + look.bg);
  }
  out += ':';
}

// What a pair means to GNU ls. An X in front stands for bold in the
// default colour, though FreeBSD's ls draws it plain.
pair_look meaning_of_pair(color_pair pair, bsd_ls ls) {
  pair_look look = look_of_pair(pair, ls);
  if (ls == bsd_ls::freebsd && pair.fg == 'X')
    look.bold = true;
  return look;
}

}  // namespace

// Only the last entry of a position counts, so each is decoded once, at the
// end.
lscolors_text ls_colors_to_lscolors(std::string_view ls_colors, extended_colors extended,
                                    lscolors_notes *notes, bsd_ls ls) {
  // One walk: the last entry of each position, and what GNU ls refuses.
  lscolors_notes found;
  const position_entries last = last_entry_of_positions(ls_colors, [&found](std::string_view text) {
    if (gnu_ls_takes(text))
      return;
    if (found.refused_count < lscolors_notes::refused_kept)
      found.refused[found.refused_count] = text;
    ++found.refused_count;
  });
  lscolors_text result;
  for (std::size_t slot = 0; slot < slot_count; ++slot) {
    if (last.text[slot].empty())
      continue;
    const ls_colors_entry entry = read_entry(last.text[slot]);
    found.entries[found.kinds_given] = entry.text;
    sgr_losses losses;
    bool unshown = false;
    result.set(slot, pair_for_bsd_ls(sgr_to_pair(entry.value, extended, &losses), ls, &unshown));
    ++found.kinds_given;
    if (losses.lost_color())
      ++found.colors_lost;
    if (unshown)
      ++found.unshown;
  }
  if (notes != nullptr)
    *notes = found;
  return result;
}

ls_colors_entries lscolors_to_ls_colors(const lscolors_text &lscolors, bsd_ls ls) {
  ls_colors_entries result;  // cppcheck-suppress unassignedVariable ; filled through out
  entry_writer out{result};
  const pair_look directory = meaning_of_pair({lscolors.letters[0], lscolors.letters[1]}, ls);
  append_entry(out, lscolors_slots[0], directory);
  for (std::size_t i = 1; i < slot_count; ++i)
    append_entry(out, lscolors_slots[i],
                 meaning_of_pair({lscolors.letters[2 * i], lscolors.letters[2 * i + 1]}, ls));
  append_entry(out, sticky_key, directory);
  return result;
}

}  // namespace colors
