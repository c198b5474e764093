// Bytes as the "C" locale classifies them, the same on every platform and
// for every byte value whatever the signedness of char, and the few text
// helpers that both programs use instead of the C++ runtime's.
#ifndef COLORS_TEXT_H
#define COLORS_TEXT_H

#include <cstddef>
#include <cstring>
#include <string_view>

// Eight bytes at a time where the byte order and the builtins allow it;
// COLORS_PORTABLE_SCANNERS forces the byte-at-a-time path everywhere.
#if !defined(COLORS_PORTABLE_SCANNERS) && defined(__BYTE_ORDER__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && defined(__GNUC__)
#define COLORS_WORD_SCANNERS 1
#else
#define COLORS_WORD_SCANNERS 0
#endif

namespace colors {

constexpr bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_ascii_alpha(char c) { return is_ascii_upper(c) || is_ascii_lower(c); }
constexpr char ascii_tolower(char c) {
  return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ascii_toupper(char c) {
  return is_ascii_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr bool is_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether two texts are the same but for the case of ASCII letters.
inline bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_tolower(a[i]) != ascii_tolower(b[i]))
      return false;
  return true;
}

// The part of text before its first c, or all of it; string_view's own
// substr would bring in the C++ runtime for its range check.
inline std::string_view before(std::string_view text, char c) {
  const std::size_t at = text.find(c);
  return at == std::string_view::npos ? text : std::string_view(text.data(), at);
}

// What an editor on another system may put before the first line.
inline constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

inline bool starts_with_byte_order_mark(std::string_view text) {
  return text.size() >= byte_order_mark.size() &&
         std::memcmp(text.data(), byte_order_mark.data(), byte_order_mark.size()) == 0;
}

}  // namespace colors

#endif
