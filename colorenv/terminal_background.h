// --background=auto: the terminal's background colour, asked of the
// terminal itself (OSC 11) on the controlling terminal, never on standard
// output, with COLORFGBG after it and dark last.
#ifndef COLORS_TERMINAL_BACKGROUND_H
#define COLORS_TERMINAL_BACKGROUND_H

#include <cstddef>
#include <string_view>

#include "common/background.h"

namespace colors {

// The longest the terminal is waited for, in all.
inline constexpr int terminal_wait_ms = 100;

// Asks the controlling terminal for its background: the OSC 11 query, then
// a primary device attributes request, which every terminal answers at
// once, so that one that does not answer the first is not waited for.
// The terminal is in raw mode while the replies are read, at most
// terminal_wait_ms, and its mode is restored on every path, a signal
// during the wait included. No query where TERM is unset, empty, dumb or
// linux, where there is no controlling terminal, or where colorenv is not
// in its foreground. False where no colour was answered.
bool ask_terminal_background(const char *term, rgb &color);

// The colour of an OSC 11 reply ("\033]11;rgb:RRRR/GGGG/BBBB" and BEL or
// ST) in text, wherever it stands; false where text holds none.
bool color_of_reply(std::string_view text, rgb &color);

// COLORFGBG's last field, a palette entry, as xterm's colour for it; false
// where it names none.
bool color_of_colorfgbg(const char *value, rgb &color);

// The background --background=auto takes: the terminal's answer, else
// COLORFGBG's, else dark.
background automatic_background(const char *term, const char *colorfgbg);

}  // namespace colors

#endif
