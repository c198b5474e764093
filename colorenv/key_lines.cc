// The table of keys that --check has seen: open addressing over a hash
// of the whole key, the texts held in one growing buffer.
#include "colorenv/key_lines.h"

#include <cstdlib>
#include <cstring>

#include "colorenv/key_hash.h"

namespace colors {

key_lines::~key_lines() {
  std::free(keys_);
  std::free(slots_);
}

key_lines::setting key_lines::remember(std::string_view star, std::string_view key, const db_entry &e) {
  if (failed_ || (count_ + 1 > slot_count_ / 2 && !grow()))
    return {};
  const std::uint64_t hash = hash_of(star, key);
  std::size_t slot = hash & (slot_count_ - 1);
  for (; slots_[slot] != 0; slot = (slot + 1) & (slot_count_ - 1)) {
    key_line &seen = keys_[slots_[slot] - 1];
    if (seen.hash == hash && matches(seen, star, key)) {
      // Room for this line's words first, so that the earlier line's, which
      // the caller reads, do not move as they are kept.
      if (names_.reserve(e.name.size() + e.value.size()) == nullptr) {
        failed_ = true;
        return {};
      }
      const setting previous{seen.line, text(seen.name), text(seen.value)};
      if (!keep(seen, e))
        return {};
      return previous;
    }
  }
  key_line added{hash, {}, {}, {}, 0};
  if (!keep_text(added.key, star, key) || !keep(added, e))
    return {};
  keys_[count_] = added;
  slots_[slot] = static_cast<std::uint32_t>(++count_);
  return {};
}

key_lines::setting key_lines::find(std::string_view star, std::string_view key) const {
  if (slot_count_ == 0)
    return {};
  const std::uint64_t hash = hash_of(star, key);
  for (std::size_t slot = hash & (slot_count_ - 1); slots_[slot] != 0;
       slot = (slot + 1) & (slot_count_ - 1)) {
    const key_line &seen = keys_[slots_[slot] - 1];
    if (seen.hash == hash && matches(seen, star, key))
      return {seen.line, text(seen.name), text(seen.value)};
  }
  return {};
}

bool key_lines::keep_text(span &to, std::string_view a, std::string_view b) {
  char *p = names_.reserve(a.size() + b.size());
  if (p == nullptr) {
    failed_ = true;
    return false;
  }
  // An empty text may have no bytes to copy from at all.
  if (!a.empty())
    std::memcpy(p, a.data(), a.size());
  if (!b.empty())
    std::memcpy(p + a.size(), b.data(), b.size());
  to = {names_.view().size(), a.size() + b.size()};
  names_.commit(a.size() + b.size());
  return true;
}

// The line's words; a value already held is not held again.
bool key_lines::keep(key_line &k, const db_entry &e) {
  k.line = e.line;
  const bool same_value = k.value.size == e.value.size() && text(k.value) == e.value;
  return keep_text(k.name, e.name) && (same_value || keep_text(k.value, e.value));
}

// A pattern is hashed by what follows its '*', so that both ways of writing
// it are found as one key.
std::uint64_t key_lines::hash_of(std::string_view star, std::string_view key) {
  if (star.empty() && !key.empty() && key[0] == '*')
    return key_hash(std::string_view(key.data() + 1, key.size() - 1)) ^ 1;
  return key_hash(key) ^ star.size();
}

bool key_lines::matches(const key_line &seen, std::string_view star, std::string_view key) const {
  const std::string_view held = text(seen.key);
  return held.size() == star.size() + key.size() &&
         std::memcmp(held.data(), star.data(), star.size()) == 0 &&
         std::memcmp(held.data() + star.size(), key.data(), key.size()) == 0;
}

bool key_lines::grow() {
  const std::size_t slots = slot_count_ == 0 ? 64 : 2 * slot_count_;
  auto *keys = static_cast<key_line *>(std::realloc(keys_, slots / 2 * sizeof(key_line)));
  if (keys != nullptr)
    keys_ = keys;
  auto *table = static_cast<std::uint32_t *>(std::calloc(slots, sizeof(std::uint32_t)));
  if (keys == nullptr || table == nullptr) {
    std::free(table);
    failed_ = true;
    return false;
  }
  for (std::size_t i = 0; i < count_; ++i) {
    std::size_t slot = keys_[i].hash & (slots - 1);
    while (table[slot] != 0)
      slot = (slot + 1) & (slots - 1);
    table[slot] = static_cast<std::uint32_t>(i + 1);
  }
  std::free(slots_);
  slots_ = table;
  slot_count_ = slots;
  return true;
}

}  // namespace colors
