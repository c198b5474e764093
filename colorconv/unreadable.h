// What keeps an LS_COLORS entry from being read as it is meant, by GNU ls
// and by colorconv: the words of the warnings that every mode gives.
#ifndef COLORS_UNREADABLE_H
#define COLORS_UNREADABLE_H

#include <cstring>
#include <string_view>

#include "common/keywords.h"
#include "common/ls_colors.h"

namespace colors {

struct entry_fault {
  const char *format = nullptr;  // with one %.*s, for word; null for none
  std::string_view word;
  bool leaves_out = false;  // no database line can carry the entry
  const char *lead = "";    // the words before format's
};

// Where GNU ls's reader of LS_COLORS stops at an entry, it reads no colour
// at all from the value: an entry with no '=', a key that is not two
// letters it knows (".tar=" for "*.tar=", "xx=", a quote pasted with it).
// No fault where GNU ls takes the entry.
entry_fault refusal_of_entry(const ls_colors_entry &entry);

// Whether GNU ls takes the text of an entry, at a glance: a key it knows
// and '=', or a pattern with an '=' after it. Every other entry is one
// refusal_of_entry names.
inline bool gnu_ls_takes(std::string_view text) {
  if (text.size() >= 3 && text[2] == '=' && is_ls_colors_key(std::string_view(text.data(), 2)))
    return true;
  return text[0] == '*' && std::memchr(text.data(), '=', text.size()) != nullptr;
}

// Whether GNU ls refuses a whole LS_COLORS value for one of its entries.
bool gnu_ls_refuses(std::string_view ls_colors);

// The refusal, then what else keeps the entry from being read as meant.
entry_fault fault_of_entry(const ls_colors_entry &entry);

}  // namespace colors

#endif
