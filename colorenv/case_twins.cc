// The upper-case twins of a text's patterns.
#include "colorenv/case_twins.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "colorenv/key_hash.h"
#include "common/ls_colors.h"
#include "common/text.h"

namespace colors {
namespace {

// Copies an LS_COLORS text and puts an upper-case twin after each pattern that needs one. The text
// is read twice: build first enters its patterns in a hash table that ignores case, then
// write_case_twins copies the entries and asks needs_twin about each pattern. Both passes count
// patterns by the same test, so an index means the same pattern in each. A lone "*" is not counted
// as a pattern.
bool is_pattern(std::string_view key) { return key.size() >= 2 && key[0] == '*'; }

bool has_lower(std::string_view key) {
  return std::any_of(key.begin(), key.end(), is_ascii_lower);
}

// upper must be at least as long as key, since it is read at each of key's positions.
bool is_upper_of(std::string_view upper, std::string_view key) {
  for (std::size_t i = 0; i < key.size(); ++i)
    if (upper[i] != ascii_toupper(key[i]))
      return false;
  return true;
}

// key is a view into the text given to build, so that text must outlive the table.
struct pattern_key {
  std::string_view key;
  std::uint64_t hash;
};

// The patterns of a text by the hash of their keys in lower case, in the
// order of the text.
struct folded_table {
  pattern_key *keys = nullptr;
  std::uint32_t *slots = nullptr;  // index into keys plus one; 0 is empty
  std::size_t mask = 0;

  ~folded_table() {
    std::free(keys);
    std::free(slots);
  }
  bool build(std::string_view text) {
    std::size_t count = 0;
    std::string_view rest = text;
    ls_colors_entry entry;
    while (next_ls_colors_entry(rest, entry))
      count += entry.has_equals && is_pattern(entry.key) ? 1 : 0;
    // The size is a power of two, so that mask can stand in for a modulo, and at least twice the
    // count: 5 patterns get 16 slots. As half the slots or more stay empty, each probe loop ends.
    std::size_t size = 4;
    while (size < 2 * count)
      size *= 2;
    // The one element more keeps the request above zero bytes when there are no patterns, as
    // malloc may answer that with null.
    keys = static_cast<pattern_key *>(std::malloc((count + 1) * sizeof *keys));
    slots = static_cast<std::uint32_t *>(std::calloc(size, sizeof *slots));
    if (keys == nullptr || slots == nullptr)
      return false;
    mask = size - 1;
    std::size_t held = 0;
    rest = text;
    while (next_ls_colors_entry(rest, entry)) {
      if (!entry.has_equals || !is_pattern(entry.key))
        continue;
      keys[held] = {entry.key, fold_hash(entry.key)};
      std::size_t slot = keys[held].hash & mask;
      while (slots[slot] != 0)
        slot = (slot + 1) & mask;
      // held is raised before it is stored, so the pattern at index 0 is entered as 1 and no entry
      // looks like an empty slot.
      slots[slot] = static_cast<std::uint32_t>(++held);
    }
    return true;
  }
  // Whether the pattern at index needs a twin: no pattern is its twin, and
  // no earlier one has the same twin.
  bool needs_twin(std::size_t index) const {
    const pattern_key &p = keys[index];
    if (!has_lower(p.key))
      return false;
    for (std::size_t slot = p.hash & mask; slots[slot] != 0; slot = (slot + 1) & mask) {
      const std::size_t other = slots[slot] - 1;
      const pattern_key &q = keys[other];
      if (other == index || q.hash != p.hash || !same_folded(q.key, p.key))
        continue;
      // An upper-case pattern counts wherever it stands, a mixed-case one only if it is earlier:
      // of "*.jpg" and then "*.Jpg", the first gets the twin "*.JPG" and the second none.
      if (is_upper_of(q.key, p.key) || (other < index && has_lower(q.key)))
        return false;
    }
    return true;
  }
};

bool append(text_buffer &out, std::string_view text, bool upper = false) {
  char *p = out.reserve(text.size());
  if (p == nullptr)
    return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    p[i] = upper ? ascii_toupper(text[i]) : text[i];
  out.commit(text.size());
  return true;
}

}  // namespace

bool write_case_twins(std::string_view ls_colors, text_buffer &twinned) {
  folded_table table;
  if (!table.build(ls_colors))
    return false;
  std::string_view rest = ls_colors;
  ls_colors_entry entry;
  std::size_t index = 0;
  while (next_ls_colors_entry(rest, entry)) {
    if (!append(twinned, entry.text) || !append(twinned, ":"))
      return false;
    if (!entry.has_equals || !is_pattern(entry.key))
      continue;
    // The twin's tail is copied unchanged from the end of the key: for "*.jpg=01;35" that is
    // "=01;35", so only the key changes case.
    if (table.needs_twin(index) &&
        (!append(twinned, entry.key, true) ||
         !append(twinned, std::string_view(entry.key.data() + entry.key.size(),
                                           entry.text.size() - entry.key.size())) ||
         !append(twinned, ":")))
      return false;
    ++index;
  }
  return !twinned.failed();
}

}  // namespace colors
