// The one reader of LSCOLORS letters, and how each BSD ls draws them.
#include "common/lscolors.h"

#include "common/text.h"

namespace colors {
namespace {

// The letter that BSD ls reads from c, or 0 when it reads none.
char letter_of(char c, bool &digit) {
  digit = c >= '0' && c <= '7';
  if (digit)
    return static_cast<char>(c - '0' + 'a');
  const bool letter = (c >= 'a' && c <= 'h') || (c >= 'A' && c <= 'H') || c == 'x' || c == 'X';
  return letter ? c : '\0';
}

}  // namespace

bool bsd_ls_of_name(std::string_view name, bsd_ls &ls) {
  if (name == "freebsd")
    ls = bsd_ls::freebsd;
  else if (name == "macos")
    ls = bsd_ls::macos;
  else
    return false;
  return true;
}

std::string_view bsd_ls_title(bsd_ls ls) {
  return ls == bsd_ls::macos ? "macOS's ls" : "FreeBSD's ls";
}

lscolors_reading read_lscolors(std::string_view value) {
  lscolors_reading reading;
  const std::size_t used = value.size() < lscolors_places ? value.size() : lscolors_places;
  reading.extra = value.size() - used;
  reading.dataless_given = used > 2 * slot_count;
  for (std::size_t i = 0; i < 2 * slot_count; ++i)
    reading.given[i] = bsd_default_lscolors[i];
  reading.given[2 * slot_count] = macos_default_dataless.fg;
  reading.given[2 * slot_count + 1] = macos_default_dataless.bg;
  for (std::size_t i = 0; i < used; ++i)  // cppcheck-suppress knownConditionTrueFalse
    reading.given[i] = value[i];
  // BSD ls reads the end of an odd value as the last background, and shows
  // no colour for it.
  if (used % 2 == 1) {
    reading.given[used] = 'x';
    reading.half_pair = true;
  }
  char letters[lscolors_places] = {};
  for (std::size_t i = 0; i < lscolors_places; ++i) {
    bool digit = false;
    const char letter = letter_of(reading.given[i], digit);
    reading.digits = reading.digits || digit;
    letters[i] = letter != '\0' ? letter : 'x';
    if (letter != '\0')
      continue;
    reading.invalid |= std::uint32_t{1} << i;
    if (reading.bad_position == 0) {
      reading.bad_position = i + 1;
      reading.bad_byte = reading.given[i];
    }
  }
  for (std::size_t i = 0; i < 2 * slot_count; ++i)
    reading.letters.letters[i] = letters[i];
  reading.dataless = {letters[2 * slot_count], letters[2 * slot_count + 1]};
  return reading;
}

color_pair pair_for_bsd_ls(color_pair meant, bsd_ls ls, bool *unshown) {
  if (unshown != nullptr)
    *unshown = false;
  if (ls == bsd_ls::freebsd)
    return meant;
  const bool bold = is_ascii_upper(meant.fg);
  const bool underline = is_ascii_upper(meant.bg);
  color_pair pair{ascii_tolower(meant.fg), ascii_tolower(meant.bg)};
  // Bold goes on whichever side has a colour to carry it.
  bool lost = underline;
  if (bold && pair.fg != 'x')
    pair.fg = ascii_toupper(pair.fg);
  else if (bold && pair.bg != 'x')
    pair.bg = ascii_toupper(pair.bg);
  else
    lost = lost || bold;
  if (unshown != nullptr)
    *unshown = lost;
  return pair;
}

std::size_t letters_for_bsd_ls(lscolors_text &letters, bsd_ls ls) {
  std::size_t unshown_count = 0;
  for (std::size_t slot = 0; slot < slot_count; ++slot) {
    bool unshown = false;
    letters.set(slot, pair_for_bsd_ls({letters.letters[2 * slot], letters.letters[2 * slot + 1]},
                                      ls, &unshown));
    unshown_count += unshown ? 1 : 0;
  }
  return unshown_count;
}

}  // namespace colors
