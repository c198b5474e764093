// What --check finds among a database's patterns once every line is read:
// a pattern that a later, shorter one hides from GNU ls, and two that
// differ only by case.
#ifndef COLORS_PATTERNS_H
#define COLORS_PATTERNS_H

#include "colorenv/check_list.h"
#include "colorenv/key_lines.h"

namespace colors {

void note_hidden_patterns(const key_lines &keys, check_list &list);

}  // namespace colors

#endif
