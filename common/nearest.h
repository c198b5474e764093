// The nearest of the eight LSCOLORS colours, normal or bright, to a colour
// of the 256-colour palette or to any 24-bit colour.
#ifndef COLORS_NEAREST_H
#define COLORS_NEAREST_H

namespace colors {

// The entry of xterm's 16-colour palette that shows the colour best: 0 to
// 15 for a foreground (8 to 15 the bright ones), 0 to 7 for a background.
// index is 0 to 255, and r, g and b each 0 to 255. An excluded colour, 0
// to 7 (-1 for none), is never taken, in neither its normal nor its bright
// entry: a grey then takes the next grey in lightness, any other colour the
// next nearest hue.
int nearest_indexed_entry(unsigned index, bool foreground, int excluded = -1);
int nearest_rgb_entry(unsigned r, unsigned g, unsigned b, bool foreground, int excluded = -1);

}  // namespace colors

#endif
