// The keyword table's lookups and the value rules both programs apply.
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

std::size_t bad_escape(std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '\\' && word[i] != '^')
      continue;
    if (i + 1 == word.size())
      return i;
    const char next = word[i + 1];
    if (word[i] == '^' && !(next >= '@' && next <= '~') && next != '?')
      return i;
    ++i;
  }
  return std::string_view::npos;
}

}  // namespace colors
