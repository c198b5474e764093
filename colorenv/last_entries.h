// Only the last entry of a key that a database sets more than once: GNU ls
// and the readers like it draw with the last entry that matches a name,
// zsh, tcsh and lf with the first, so a key set twice with two values would
// draw differently in them. With one entry a key, every reader takes GNU
// ls's.
#ifndef COLORS_LAST_ENTRIES_H
#define COLORS_LAST_ENTRIES_H

#include <string_view>

#include "common/text_buffer.h"

namespace colors {

// Where some key of ls_colors is set again, appends to out its entries
// with only the last of each key, in their order, and sets repeated; out
// is left empty where no key is. False when memory ran out.
bool keep_last_of_each_key(std::string_view ls_colors, text_buffer &out, bool &repeated);

}  // namespace colors

#endif
