// The hashes by which colorenv's tables find LS_COLORS keys and patterns:
// one of a whole key, read a word at a time, for the tables that hold
// every key; and one built a byte at a time, for the endings of a pattern
// hashed from its last byte back, each from the one before.
#ifndef COLORS_KEY_HASH_H
#define COLORS_KEY_HASH_H

#include <cstdint>
#include <cstring>
#include <numeric>
#include <string_view>

#include "common/text.h"

namespace colors {

namespace key_hash_detail {

// Every bit of x reaches the top bits of the product, and they are folded
// into the low ones, which pick a table's slot: one multiply, as a key is
// hashed for every entry at every start.
inline std::uint64_t mix(std::uint64_t x) {
  x *= 0x9e3779b97f4a7c15ULL;
  return x ^ x >> 47;
}
inline std::uint64_t load64(const char *p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline std::uint64_t load32(const char *p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace key_hash_detail

// Every byte of the key counts, so that keys alike but for their middle
// (.e00000 to .e06999) spread over the table. Only the key's own bytes are
// read: a short key in loads that overlap, a long one a word at a time.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline std::uint64_t key_hash(std::string_view key) {
  using namespace key_hash_detail;
  const char *p = key.data();
  const std::size_t n = key.size();
  std::uint64_t h = n;
  if (n >= 8) {
    for (std::size_t at = 0; at + 8 < n; at += 8)
      h = mix(h ^ load64(p + at));
    return mix(h ^ load64(p + n - 8));
  }
  if (n >= 4)
    return mix(h ^ (load32(p) | load32(p + n - 4) << 32));
  if (n == 0)
    return mix(h);
  const std::uint64_t bytes = static_cast<unsigned char>(p[0]) |
                              static_cast<unsigned>(static_cast<unsigned char>(p[n / 2])) << 8 |
                              static_cast<unsigned>(static_cast<unsigned char>(p[n - 1])) << 16;
  return mix(h ^ bytes);
}

// FNV-1a, a byte at a time.
inline constexpr std::uint64_t byte_hash_start = 14695981039346656037ULL;

inline std::uint64_t byte_hash_step(std::uint64_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
}

// The same of a text with its ASCII letters in lower case, so that texts
// alike but for case hash alike.
inline std::uint64_t fold_hash(std::string_view text) {
  return std::accumulate(text.begin(), text.end(), byte_hash_start, [](std::uint64_t hash, char c) {
    return byte_hash_step(hash, ascii_tolower(c));
  });
}

}  // namespace colors

#endif
