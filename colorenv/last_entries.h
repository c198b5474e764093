// Only the last entry of a key that a database sets more than once: GNU ls
// and the readers like it draw with the last entry that matches a name,
// zsh, tcsh and lf with the first, so a key set twice with two values would
// draw differently in them. With one entry a key, every reader takes GNU
// ls's.
#ifndef COLORS_LAST_ENTRIES_H
#define COLORS_LAST_ENTRIES_H

#include <cstddef>
#include <string_view>

#include "common/text_buffer.h"

namespace colors {

// A key asked after, and whether the text holds an entry of it.
struct key_question {
  std::string_view key;
  bool held = false;
};

// Where some key of the LS_COLORS text in ls_colors is set again, drops
// each entry but the last of that key, in place; and answers the count
// questions, from the table of keys that finds them. The text is at most
// 4 GiB. False when memory ran out; the text is then as it was.
bool keep_last_of_each_key(text_buffer &ls_colors, key_question *questions = nullptr,
                           std::size_t count = 0);

}  // namespace colors

#endif
