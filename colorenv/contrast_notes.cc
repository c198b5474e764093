// What reads and what does not, told of a database.
#include "colorenv/contrast_notes.h"

#include "common/attribute_list.h"
#include "common/cli.h"

namespace colors {
namespace {

// The colours a list ends with in front and behind, as luminances; 0-15
// as xterm draws them, which the notes say.
struct shown_sides {
  // Index 0 is the front and 1 the back. A luminance counts only while its present flag is true,
  // since a reset clears the flag and leaves the old number behind.
  bool present[2] = {};
  double luminance[2] = {};
  bool themed = false;  // one of them is 0-15
};

// Reads the list from left to right, each colour overwriting the one before it on its side, so
// that two front colours in a row leave the second.
shown_sides sides_of(std::string_view value) {
  shown_sides shown;
  attribute_reader reader(value);
  attribute a;
  while (reader.next(a)) {
    if (a.kind == attribute::color) {
      const int side = a.foreground ? 0 : 1;
      const unsigned *v = a.given.value;
      shown.present[side] = true;
      shown.luminance[side] = luminance_of_given(a.given);
      // An index of 15 sets the flag and 16 does not. The kind is tested first, as value[0] is an
      // index only in an indexed colour.
      shown.themed = shown.themed || (a.given.kind == given_color::indexed && v[0] < 16);
    } else if (a.kind == attribute::number && (a.n == 0 || a.n == 39 || a.n == 49)) {
      // 0 clears both sides, 39 the front alone and 49 the back alone, so each test spares the
      // side that the other code resets.
      if (a.n != 49)
        shown.present[0] = false;
      if (a.n != 39)
        shown.present[1] = false;
    }
  }
  return shown;
}

}  // namespace

// An entry that ends with no front colour is neither judged nor counted, so the total in finish
// covers only entries that reached the ratio.
void contrast_notes::entry(const db_entry &e, std::string_view value, check_list &list) {
  const shown_sides shown = sides_of(value);
  if (!shown.present[0])
    return;
  ++entries_;
  const bool pair = shown.present[1];
  // A back colour of the entry's own takes the place of bg_, whose luminance then plays no part.
  const double ratio = contrast_ratio(shown.luminance[0], pair ? shown.luminance[1] : bg_.luminance);
  if (ratio >= readable_contrast)
    return;
  ++below_;
  list.start(e.line, severity::note);
  const shown_word name = show_word(e.name);
  const shown_word shown_value = show_word(value);
  // Truncated, not rounded, so that 2.996 is never written as 3.00.
  const int hundredths = static_cast<int>(ratio * 100);
  std::fprintf(list.out, "%.*s %.*s: ", name.size, name.text, shown_value.size, shown_value.text);
  // The two digits keep their leading zero: a ratio of 1.0625 gives 106 and is written 1.06.
  if (pair)
    std::fprintf(list.out, "its front and back colours contrast %d.%02d:1", hundredths / 100,
                 hundredths % 100);
  else
    std::fprintf(list.out, "its colour contrasts %d.%02d:1 with the %s background (#%02x%02x%02x)",
                 hundredths / 100, hundredths % 100, bg_.light ? "light" : "dark", bg_.color.r,
                 bg_.color.g, bg_.color.b);
  std::fprintf(list.out, ", under the 3:1 that reading needs%s\n",
               shown.themed ? " (0-15 as xterm draws them)" : "");
}

// Reads both counts, so it belongs after the last call of entry. The line is written even when
// nothing fell short, then without the advice.
void contrast_notes::finish(check_list &list) const {
  list.start_whole(severity::note);
  std::fprintf(list.out, "%zu of %zu coloured entries under 3:1 on the %s background "
               "(#%02x%02x%02x)%s\n",
               below_, entries_, bg_.light ? "light" : "dark", bg_.color.r, bg_.color.g,
               bg_.color.b, below_ != 0 ? ": --background moves those without a background of "
                                          "their own"
                                        : "");
}

}  // namespace colors
