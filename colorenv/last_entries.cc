// Finding the keys set again, with a table of the keys seen. It runs on
// every start, so a database of a few hundred entries needs no memory but
// the stack's and no table zeroed but a bitmap.
#include "colorenv/last_entries.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "colorenv/key_hash.h"
#include "common/ls_colors.h"

namespace colors {
namespace {

// Entries the table holds on the stack; past them it moves to the heap.
constexpr std::size_t entries_on_stack = 1024;

// From the end, where keys mostly differ, and with no call.
bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i])
      return false;
  return true;
}

// An entry and its key where they stand in the text, and whether a later
// entry sets the key.
struct seen_entry {
  std::uint32_t offset, size, key_size;
  bool again;
};

// Open addressing: a slot holds an entry's index where its bit in used is
// set, so that only the bits start zeroed.
struct key_table {
  std::uint32_t *slots;
  std::uint64_t *used;
  seen_entry *entries;
  std::size_t capacity, mask, count;

  bool is_used(std::size_t at) const { return (used[at >> 6] >> (at & 63) & 1) != 0; }

  // The slot of key, or the free one where it would go.
#if defined(__GNUC__)
  __attribute__((always_inline))
#endif
  std::size_t slot_of(const char *text, std::string_view key, bool &found) const {
    std::size_t at = key_hash(key) & mask;
    for (; is_used(at); at = (at + 1) & mask) {
      const seen_entry &earlier = entries[slots[at]];
      if (same(std::string_view(text + earlier.offset, earlier.key_size), key)) {
        found = true;
        return at;
      }
    }
    found = false;
    return at;
  }

  void point(std::size_t at, std::uint32_t index) {
    used[at >> 6] |= std::uint64_t{1} << (at & 63);
    slots[at] = index;
  }
};

constexpr std::size_t slots_for(std::size_t entries) {
  std::size_t size = 64;
  while (size < 2 * entries)
    size *= 2;
  return size;
}

// Moves a full table to the heap with room for every entry a text of
// text_size bytes can hold (a byte and its ':' each); false when memory
// ran out. memory is what the heap gave.
bool move_to_heap(key_table &table, const char *text, std::size_t text_size, void *&memory) {
  const std::size_t capacity = text_size / 2 + 1;
  const std::size_t size = slots_for(capacity);
  // realloc, which the text's buffer has called already: a first call of
  // malloc would cost more than a small table's work.
  memory = std::realloc(nullptr, size * sizeof(std::uint32_t) + size / 64 * sizeof(std::uint64_t) +
                                     capacity * sizeof(seen_entry));
  if (memory == nullptr)
    return false;
  key_table grown{static_cast<std::uint32_t *>(memory), nullptr, nullptr, capacity, size - 1,
                  table.count};
  grown.used = reinterpret_cast<std::uint64_t *>(grown.slots + size);
  grown.entries = reinterpret_cast<seen_entry *>(grown.used + size / 64);
  std::memset(grown.used, 0, size / 64 * sizeof(std::uint64_t));
  for (std::uint32_t i = 0; i < table.count; ++i) {
    grown.entries[i] = table.entries[i];
    if (grown.entries[i].again)
      continue;
    bool found = false;
    const seen_entry &entry = grown.entries[i];
    grown.point(grown.slot_of(text, std::string_view(text + entry.offset, entry.key_size), found),
                i);
  }
  table = grown;
  return true;
}

// Writes the entries no later one overrides over the text, each run of
// them with one move; the new size.
std::size_t keep_unrepeated(char *text, std::size_t text_size, const key_table &table) {
  std::size_t write = 0;
  for (std::size_t i = 0; i < table.count;) {
    if (table.entries[i].again) {
      ++i;
      continue;
    }
    std::size_t last = i;
    while (last + 1 < table.count && !table.entries[last + 1].again)
      ++last;
    const std::size_t from = table.entries[i].offset;
    const std::size_t end = table.entries[last].offset + table.entries[last].size;
    if (from != write)
      std::memmove(text + write, text + from, end - from);
    write += end - from;
    if (write < text_size)
      text[write++] = ':';
    i = last + 1;
  }
  return write;
}

}  // namespace

bool keep_last_of_each_key(text_buffer &ls_colors, key_question *questions, std::size_t count) {
  bool repeated = false;
  const std::string_view all = ls_colors.view();
  if (all.size() > UINT32_MAX)
    return false;
  std::uint32_t slots[slots_for(entries_on_stack)];
  std::uint64_t used[sizeof slots / sizeof slots[0] / 64] = {};
  seen_entry entries[entries_on_stack];
  key_table table{slots, used, entries, entries_on_stack, sizeof slots / sizeof slots[0] - 1, 0};
  void *memory = nullptr;
  std::string_view rest = all;
  std::string_view text;
  while (next_entry_text(rest, text)) {
    if (table.count == table.capacity && !move_to_heap(table, all.data(), all.size(), memory))
      return false;
    const std::string_view key = key_of_entry(text);
    bool found = false;
    const std::size_t at = table.slot_of(all.data(), key, found);
    if (found) {
      table.entries[table.slots[at]].again = true;
      repeated = true;
    }
    table.entries[table.count] = {static_cast<std::uint32_t>(text.data() - all.data()),
                                  static_cast<std::uint32_t>(text.size()),
                                  static_cast<std::uint32_t>(key.size()), false};
    table.point(at, static_cast<std::uint32_t>(table.count++));
  }
  // Before the entries move, while the table points into the text.
  for (std::size_t i = 0; i < count; ++i)
    table.slot_of(all.data(), questions[i].key, questions[i].held);
  if (repeated)
    ls_colors.truncate(keep_unrepeated(ls_colors.data(), all.size(), table));
  std::free(memory);
  return true;
}

}  // namespace colors
