// GNU ls, lsd, fd and bfs match a pattern in any case, tree, zsh, bash,
// tcsh and exa in the pattern's case only: photo.JPG is drawn by .jpg in
// the first and plain in the others. With --case-twins colorenv writes
// each pattern that has lower-case letters in upper case too, with the
// same value, which GNU ls takes as one pattern.
#ifndef COLORS_CASE_TWINS_H
#define COLORS_CASE_TWINS_H

#include "common/text_buffer.h"

namespace colors {

// Writes ls_colors into twinned, each pattern with lower-case letters
// followed by its twin in upper case, unless ls_colors has that already or
// an earlier pattern's twin is the same. false when memory ran out.
bool write_case_twins(std::string_view ls_colors, text_buffer &twinned);

}  // namespace colors

#endif
