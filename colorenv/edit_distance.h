// The keyword a mistyped first word was most likely meant to be, for the
// warning that names it.
#ifndef COLORS_EDIT_DISTANCE_H
#define COLORS_EDIT_DISTANCE_H

#include <cstddef>
#include <string_view>

#include "common/keywords.h"

namespace colors {

// Case aside, the number of edits (a byte added, taken away, changed, or
// two bytes swapped) that turn word into keyword, or limit + 1 if more.
std::size_t edits_between(std::string_view word, std::string_view keyword, std::size_t limit);

// The keyword a word was most likely meant to be, or null: the keyword of
// an LS_COLORS key (fi for FILE, in any case), else the nearest, within one
// edit for a word of up to four bytes and two for a longer one.
const db_keyword *nearest_keyword(std::string_view word);

}  // namespace colors

#endif
