// The programs besides GNU ls that read LS_COLORS, and what each draws
// otherwise than GNU ls: --check notes each difference once, naming the
// readers. Measured with these versions, Debian's; colorenv(1) lists the
// same table.
#ifndef COLORS_READERS_H
#define COLORS_READERS_H

#include <cstddef>

#include "common/short_text.h"

namespace colors {

struct reader_version {
  short_text<8> name;
  short_text<24> version;
};

inline constexpr reader_version measured_readers[] = {
    {"ls", "GNU coreutils 9.1"}, {"lsd", "0.23.1"}, {"exa", "0.10.1"}, {"fd", "8.6.0"},
    {"tree", "2.1.0"},           {"bfs", "2.6.1"},  {"lf", "r28"},     {"zsh", "5.9"},
    {"bash", "5.2.15"},          {"tcsh", "6.24.07"},
};

// The kinds of entry that some readers draw otherwise.
enum class reader_difference : unsigned char {
  link_target,       // LINK target
  codes,             // LEFT, RIGHT or END, or RESET other than 0
  other_case,        // an extension or pattern: names in another case
  upper_case,        // an extension with upper-case letters
  whole_name,        // a pattern that is no extension, such as *rc
  normal_not_file,   // NORMAL draws something and FILE is not set
  orphan_plain,      // ORPHAN 00 or empty
  orphan_colored,    // ORPHAN with colours of its own
  hard_links,        // MULTIHARDLINK
  permission_kinds,  // SETUID, SETGID, STICKY, STICKY_OTHER_WRITABLE, OTHER_WRITABLE
  capability,        // CAPABILITY
  char_devices,      // CHR and BLK drawn otherwise
  bright,            // a colour 90-97 or 100-107
};

inline constexpr std::size_t reader_difference_count = 13;
static_assert(static_cast<std::size_t>(reader_difference::bright) + 1 == reader_difference_count,
              "reader_difference_count counts every kind, bright the last");

// What the note says of a kind, after the entry's words. A switch, not a
// table of pointers, which a program would relocate as it starts.
inline const char *reader_difference_text(reader_difference kind) {
  switch (kind) {
  case reader_difference::link_target:
    return "lsd, fd, exa and lf draw links uncoloured, not in their targets' colours";
  case reader_difference::codes:
    return "lsd, exa, fd and lf ignore LEFT, RIGHT, END and a RESET other than 0, and tree "
           "reads no escape in them but ^[";
  case reader_difference::other_case:
    return "GNU ls, lsd, fd and bfs match patterns in any case (photo.JPG by .jpg); tree, zsh, "
           "bash, tcsh and exa in the pattern's case only: --case-twins writes each in upper "
           "case too";
  case reader_difference::upper_case:
    return "lf never matches an extension with upper-case letters, as it reads names' "
           "extensions in lower case";
  case reader_difference::whole_name:
    return "lf matches a pattern that is no extension against whole names only, where GNU ls "
           "matches the ends of names too";
  case reader_difference::normal_not_file:
    return "FILE is not set: tree, zsh, tcsh, exa and lf draw ordinary files plain, GNU ls in "
           "NORMAL's colours";
  case reader_difference::orphan_plain:
    return "GNU ls draws links to nothing in LINK's colours; zsh, bash, tree and lf draw them "
           "plain";
  case reader_difference::orphan_colored:
    return "exa and tcsh draw links to nothing as links";
  case reader_difference::hard_links:
    return "exa, tcsh, lf, tree and zsh draw files with several hard links as any other";
  case reader_difference::permission_kinds:
    return "exa and tcsh draw setuid, setgid, sticky and other-writable files as executables "
           "and directories";
  case reader_difference::capability:
    return "bfs draws files with capabilities in it; GNU ls as Debian builds it (without the "
           "capability library), lsd, exa, fd, tree, lf, zsh, bash and tcsh as any other";
  case reader_difference::char_devices:
    return "lf draws character devices in BLK's colours";
  case reader_difference::bright:
    return "exa drops the bright colours 90-97 and 100-107";
  }
  return "";
}

}  // namespace colors

#endif
