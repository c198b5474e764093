// A short constant text held in place, not pointed to: a table of these
// needs no relocation when a position-independent program starts, where a
// table of string_views needs one a pointer.
#ifndef COLORS_SHORT_TEXT_H
#define COLORS_SHORT_TEXT_H

#include <cstddef>
#include <string_view>

namespace colors {

template <std::size_t capacity>
struct short_text {
  char bytes[capacity] = {};
  std::size_t length = 0;

  constexpr short_text() = default;
  // Implicit, so that a table of these is written with string literals.
  template <std::size_t size>
  // cppcheck-suppress noExplicitConstructor
  constexpr short_text(const char (&text)[size]) : length(size - 1) {  // NOLINT
    static_assert(size <= capacity, "the text fits");
    for (std::size_t i = 0; i + 1 < size; ++i)
      bytes[i] = text[i];
  }
  constexpr operator std::string_view() const { return {bytes, length}; }  // NOLINT
  constexpr std::string_view view() const { return {bytes, length}; }
  constexpr const char *data() const { return bytes; }
  constexpr std::size_t size() const { return length; }
  constexpr bool empty() const { return length == 0; }
  constexpr char operator[](std::size_t i) const { return bytes[i]; }
};

template <std::size_t capacity>
constexpr bool operator==(const short_text<capacity> &a, std::string_view b) {
  return a.view() == b;
}
template <std::size_t capacity>
constexpr bool operator==(std::string_view a, const short_text<capacity> &b) {
  return a == b.view();
}
template <std::size_t capacity>
constexpr bool operator!=(const short_text<capacity> &a, std::string_view b) {
  return a.view() != b;
}
template <std::size_t a_capacity, std::size_t b_capacity>
constexpr bool operator==(const short_text<a_capacity> &a, const short_text<b_capacity> &b) {
  return a.view() == b.view();
}

}  // namespace colors

#endif
