// GNU ls draws setuid, setgid, sticky and other-writable files that
// LS_COLORS has no entry for in colours of its own; tree, lf and BSD ls
// have none, and draw them as other files. colorenv writes GNU ls's own
// colours out for the kinds a database leaves unset, so that every reader
// draws what GNU ls draws.
#ifndef COLORS_GNU_OWN_KINDS_H
#define COLORS_GNU_OWN_KINDS_H

#include <cstddef>

#include "colorenv/last_entries.h"
#include "common/model.h"
#include "common/text_buffer.h"

namespace colors {

inline constexpr std::size_t permission_kind_count = 5;

// The permission kinds' keys, to ask keep_last_of_each_key whether the
// text holds them.
void ask_permission_kinds(key_question (&kinds)[permission_kind_count]);

// Appends an entry of GNU ls's own colour to ls_colors, and its letters to
// lscolors where it has a position, for each permission kind that
// ls_colors holds no entry for, as answered. Returns the bytes added; none
// to an empty text, which sets nothing.
std::size_t add_gnu_own_kinds(text_buffer &ls_colors, lscolors_text &lscolors,
                              const key_question (&kinds)[permission_kind_count]);

}  // namespace colors

#endif
