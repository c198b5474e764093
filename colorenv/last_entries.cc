// Finding the keys set again, with a table of the keys seen.
#include "colorenv/last_entries.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/ls_colors.h"

namespace colors {
namespace {

std::uint32_t hash_of(std::string_view key) {
  std::uint32_t hash = 2166136261u;
  for (const char c : key)
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// Memory that is given back however the work ends.
struct held {
  void *p;
  ~held() { std::free(p); }
};

}  // namespace

bool keep_last_of_each_key(std::string_view ls_colors, text_buffer &out, bool &repeated) {
  repeated = false;
  std::size_t entries = 0;
  for (const char c : ls_colors)
    entries += c == ':' ? 1 : 0;
  ++entries;
  std::size_t slot_count = 16;
  while (slot_count < 2 * entries)
    slot_count *= 2;
  // A slot holds the entry's number, from 1, and the key where it stands.
  struct slot {
    std::uint32_t entry;
    std::uint32_t key_offset, key_size;
  };
  const held slots_memory{std::calloc(slot_count, sizeof(slot))};
  const held dropped_memory{std::calloc(entries / 8 + 1, 1)};
  auto *const slots = static_cast<slot *>(slots_memory.p);
  auto *const dropped = static_cast<unsigned char *>(dropped_memory.p);
  if (slots == nullptr || dropped == nullptr)
    return false;
  std::string_view rest = ls_colors;
  ls_colors_entry entry;
  for (std::uint32_t number = 1; next_ls_colors_entry(rest, entry); ++number) {
    std::size_t at = hash_of(entry.key) & (slot_count - 1);
    for (; slots[at].entry != 0; at = (at + 1) & (slot_count - 1)) {
      const std::string_view seen(ls_colors.data() + slots[at].key_offset, slots[at].key_size);
      if (seen == entry.key)
        break;
    }
    if (slots[at].entry != 0) {
      const std::uint32_t earlier = slots[at].entry - 1;
      dropped[earlier / 8] = static_cast<unsigned char>(dropped[earlier / 8] | 1u << earlier % 8);
      repeated = true;
    }
    slots[at] = {number, static_cast<std::uint32_t>(entry.key.data() - ls_colors.data()),
                 static_cast<std::uint32_t>(entry.key.size())};
  }
  if (!repeated)
    return true;
  rest = ls_colors;
  for (std::uint32_t index = 0; next_ls_colors_entry(rest, entry); ++index) {
    if ((dropped[index / 8] >> index % 8 & 1) != 0)
      continue;
    char *p = out.reserve(entry.text.size() + 1);
    if (p == nullptr)
      return false;
    std::memcpy(p, entry.text.data(), entry.text.size());
    p[entry.text.size()] = ':';
    out.commit(entry.text.size() + 1);
  }
  return true;
}

}  // namespace colors
