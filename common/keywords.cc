// The keyword table's lookups.
#include "common/keywords.h"

#include <algorithm>
#include <iterator>

namespace colors {

const db_keyword *keyword_for_key(std::string_view key) {
  // The names the sample database uses, and the longer form of the others.
  static constexpr short_text<22> preferred[] = {
      "NORMAL", "FILE", "RESET", "DIR", "LINK", "ORPHAN", "MISSING", "FIFO", "SOCK", "BLK",
      "CHR", "DOOR", "EXEC", "LEFTCODE", "RIGHTCODE", "ENDCODE", "SETUID", "SETGID", "STICKY",
      "OTHER_WRITABLE", "STICKY_OTHER_WRITABLE", "CAPABILITY", "MULTIHARDLINK", "CLRTOEOL"};
  for (const short_text<22> &name : preferred) {
    const db_keyword *const found =
        std::find_if(std::begin(db_keywords), std::end(db_keywords), [&](const db_keyword &row) {
          return row.keyword == name && row.code == key;
        });
    if (found != std::end(db_keywords))
      return found;
  }
  return nullptr;
}

}  // namespace colors
