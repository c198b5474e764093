// The nearest of the eight LSCOLORS colours, normal or bright, to a colour
// of the 256-colour palette or to any 24-bit colour.
#ifndef COLORS_NEAREST_H
#define COLORS_NEAREST_H

namespace colors {

// The entry of xterm's 16-colour palette that shows the colour best: 0 to
// 15 for a foreground (8 to 15 the bright ones), 0 to 7 for a background.
// index is 0 to 255, and r, g and b each 0 to 255.
int nearest_indexed_entry(unsigned index, bool foreground);
int nearest_rgb_entry(unsigned r, unsigned g, unsigned b, bool foreground);

}  // namespace colors

#endif
