// A value as people paste it: with a byte-order mark or a CR line end from
// another system, as a shell command (LS_COLORS=, LSCOLORS=, after "export "
// too, ended by ";" or by "; export NAME"), or in quotes. What of these a
// value has is taken off, so that only the value itself is converted.
#ifndef COLORS_PASTED_H
#define COLORS_PASTED_H

#include <string_view>

namespace colors {

std::string_view unwrap_pasted_value(std::string_view value);

}  // namespace colors

#endif
