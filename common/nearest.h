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

// Of the entries first to last of xterm's 256-colour palette, the one
// nearest to an sRGB colour by the CIE76 colour difference (the distance in
// CIELAB, D65 white), lower on a tie; accept, when given, leaves out the
// entries it refuses. -1 when it refuses them all.
int nearest_palette_index(unsigned r, unsigned g, unsigned b, unsigned first, unsigned last,
                          bool (*accept)(void *context, unsigned index) = nullptr,
                          void *context = nullptr);

// The sRGB colour of an entry of xterm's 256-colour palette.
void palette_rgb(unsigned index, unsigned &r, unsigned &g, unsigned &b);

}  // namespace colors

#endif
