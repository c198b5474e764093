// The keyword table's lookups and the value rules both programs apply.
#include "keywords.h"

namespace colors {

const db_keyword *keyword_for_key(std::string_view key) {
  // The names the sample database uses, and the longer form of the others.
  constexpr std::string_view preferred[] = {
      "NORMAL", "FILE", "RESET", "DIR", "LINK", "ORPHAN", "MISSING", "FIFO", "SOCK", "BLK",
      "CHR", "DOOR", "EXEC", "LEFTCODE", "RIGHTCODE", "ENDCODE", "SETUID", "SETGID", "STICKY",
      "OTHER_WRITABLE", "STICKY_OTHER_WRITABLE", "CAPABILITY", "MULTIHARDLINK", "CLRTOEOL"};
  for (const std::string_view name : preferred)
    for (const db_keyword &row : db_keywords)
      if (row.keyword == name && row.code == key)
        return &row;
  return nullptr;
}

bool is_attribute_list(std::string_view value) {
  for (const char c : value)
    if ((c < '0' || c > '9') && c != ';')
      return false;
  return true;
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
