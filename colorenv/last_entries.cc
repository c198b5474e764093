// Finding the keys set again, with a table of the keys seen. It runs on
// every start, so a key is found by its end and length, which tell most
// keys apart, before its bytes are compared.
#include "colorenv/last_entries.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/ls_colors.h"

namespace colors {
namespace {

std::string_view key_of(std::string_view entry) {
  std::size_t size = 0;
  while (size < entry.size() && entry[size] != '=')
    ++size;
  return {entry.data(), size};
}

std::uint32_t hash_of(std::string_view key) {
  std::uint64_t tail = key.size();
  const std::size_t from = key.size() > 8 ? key.size() - 8 : 0;
  for (std::size_t i = from; i < key.size(); ++i)
    tail = tail << 8 ^ static_cast<unsigned char>(key[i]);
  return static_cast<std::uint32_t>((tail * 0x9e3779b97f4a7c15ULL) >> 32);
}

bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i])
      return false;
  return true;
}

// A key where it stands in the text, and whether a later entry sets it.
struct seen_key {
  std::uint32_t offset, size;
  bool again;
};

}  // namespace

bool keep_last_of_each_key(std::string_view ls_colors, text_buffer &out, bool &repeated) {
  repeated = false;
  // Each entry takes a byte and its ':' at least: counting them would cost
  // more than the room.
  const std::size_t entries = ls_colors.size() / 2 + 1;
  std::size_t table_size = 16;
  while (table_size < 2 * entries)
    table_size *= 2;
  // The slots hold an entry's number, from 1; 0 is empty.
  void *const memory = std::malloc(table_size * sizeof(std::uint32_t) + entries * sizeof(seen_key));
  if (memory == nullptr)
    return false;
  auto *const slots = static_cast<std::uint32_t *>(memory);
  auto *const keys = reinterpret_cast<seen_key *>(slots + table_size);
  std::memset(slots, 0, table_size * sizeof(std::uint32_t));
  std::string_view rest = ls_colors;
  std::string_view text;
  std::uint32_t count = 0;
  while (next_entry_text(rest, text)) {
    const std::string_view key = key_of(text);
    std::size_t at = hash_of(key) & (table_size - 1);
    for (; slots[at] != 0; at = (at + 1) & (table_size - 1)) {
      seen_key &earlier = keys[slots[at] - 1];
      if (same(std::string_view(ls_colors.data() + earlier.offset, earlier.size), key)) {
        earlier.again = true;
        repeated = true;
        break;
      }
    }
    keys[count] = {static_cast<std::uint32_t>(key.data() - ls_colors.data()),
                   static_cast<std::uint32_t>(key.size()), false};
    slots[at] = ++count;
  }
  bool ok = true;
  rest = ls_colors;
  for (std::uint32_t index = 0; repeated && ok && next_entry_text(rest, text); ++index) {
    if (keys[index].again)
      continue;
    char *p = out.reserve(text.size() + 1);
    ok = p != nullptr;
    if (ok) {
      std::memcpy(p, text.data(), text.size());
      p[text.size()] = ':';
      out.commit(text.size() + 1);
    }
  }
  std::free(memory);
  return ok;
}

}  // namespace colors
