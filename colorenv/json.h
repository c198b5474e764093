// colorenv --json: both values as one JSON object on one line, for the
// shells that read JSON (nushell, elvish, xonsh).
#ifndef COLORS_JSON_H
#define COLORS_JSON_H

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace colors {

// Where the first byte of text stands that does not belong to a UTF-8
// character (an overlong form, a surrogate or a code point past U+10FFFF
// included), or npos. A JSON string holds UTF-8 alone.
std::size_t bad_utf8(std::string_view text);

// Writes {"LS_COLORS":"...","LSCOLORS":"..."} and a line end, each string
// escaped as RFC 8259 asks. The texts must be UTF-8. Returns 0, or the
// error number of a failed write.
int write_json(std::FILE *out, std::string_view ls_colors, std::string_view lscolors);

}  // namespace colors

#endif
