// GNU ls draws a name with the last pattern that matches its end: a
// pattern that a shorter one on a later line ends, as *.md ends
// *README.md, never draws a name there, where tcsh and lf, which take the
// first match, draw with it; and the other way round. Each pattern's endings are hashed from its
// last byte back, each from the one before, so that a long one costs its
// length, not its square.
#include "colorenv/patterns.h"

#include <cstdint>
#include <cstdlib>

#include "colorenv/key_hash.h"
#include "common/cli.h"
#include "common/text.h"

namespace colors {
namespace {

struct pattern {
  std::uint64_t end_hash;   // of what follows the '*'
  std::uint64_t fold_hash;  // of the same in lower case
  std::string_view ending;
  key_lines::setting last;
};

// The patterns by the hash of their endings, or of those in lower case.
struct pattern_table {
  const pattern *patterns;
  std::uint32_t *slots;  // index into patterns plus one; 0 is empty
  std::size_t mask;

  void place(std::uint64_t hash, std::size_t entry) {
    std::size_t slot = hash & mask;
    while (slots[slot] != 0)
      slot = (slot + 1) & mask;
    slots[slot] = static_cast<std::uint32_t>(entry);
  }
  // Calls visit with each pattern held under hash, until it returns false.
  template <typename Visit>
  void for_each_at(std::uint64_t hash, Visit visit) const {
    for (std::size_t slot = hash & mask; slots[slot] != 0; slot = (slot + 1) & mask)
      if (!visit(patterns[slots[slot] - 1]))
        return;
  }
};

std::uint64_t end_hash(std::string_view text) {
  std::uint64_t hash = byte_hash_start;
  for (std::size_t i = text.size(); i-- > 0;)
    hash = byte_hash_step(hash, text[i]);
  return hash;
}

// GNU ls matches an extension in any case: of two that differ only by
// case, with other colours, the later draws names in either case. Once.
void note_case_pair(const pattern *patterns, std::size_t count, const pattern_table &folded,
                    check_list &list) {
  for (std::size_t i = 0; i < count; ++i) {
    const pattern &p = patterns[i];
    bool noted = false;
    folded.for_each_at(p.fold_hash, [&](const pattern &q) {
      if (q.fold_hash != p.fold_hash || q.last.line <= p.last.line || q.ending == p.ending ||
          !same_folded(q.ending, p.ending) || q.last.value == p.last.value)
        return true;
      noted = true;
      list.start(q.last.line, severity::note);
      const shown_word earlier = show_word(p.last.name);
      const shown_word later = show_word(q.last.name);
      std::fprintf(list.out, "%.*s differs from %.*s on line %llu only by case: GNU ls draws "
                   "names in either case in this line's colours, tree, zsh, bash, tcsh and exa "
                   "each in its own\n", later.size, later.text, earlier.size, earlier.text,
                   p.last.line);
      return false;
    });
    if (noted)
      return;
  }
}

// The first ending of p, shortest first, that a pattern on a later line
// has for its whole: GNU ls never draws with p. And the first that one on
// an earlier line with another value has: tcsh, which takes the first
// match, never does, nor lf where that one is p's last extension.
void note_if_shadowed(const pattern &p, const pattern_table &endings, check_list &list) {
  std::uint64_t hash = byte_hash_start;
  bool earlier_noted = false;
  for (std::size_t from = p.ending.size(); from-- > 1;) {
    hash = byte_hash_step(hash, p.ending[from]);
    const std::string_view shorter(p.ending.data() + from, p.ending.size() - from);
    const pattern *found = nullptr;
    endings.for_each_at(hash, [&](const pattern &q) {
      if (q.end_hash == hash && q.ending == shorter)
        found = &q;
      return found == nullptr;
    });
    if (found == nullptr)
      continue;
    const shown_word name = show_word(p.last.name);
    const shown_word other = show_word(shorter);
    if (found->last.line > p.last.line) {
      list.start(p.last.line, severity::note);
      std::fprintf(list.out, "%.*s is never drawn by GNU ls: *%.*s on line %llu matches every "
                   "name it does, and the last match wins; tcsh and lf take the first\n",
                   name.size, name.text, other.size, other.text, found->last.line);
      return;
    }
    if (earlier_noted || found->last.value == p.last.value)
      continue;
    earlier_noted = true;
    const bool last_extension =
        shorter[0] == '.' && shorter.find('.', 1) == std::string_view::npos;
    list.start(p.last.line, severity::note);
    std::fprintf(list.out, "%.*s: %s such names with *%.*s on line %llu, which matches them "
                 "first; GNU ls, and zsh with the README's line, with this one\n",
                 name.size, name.text, last_extension ? "tcsh and lf draw" : "tcsh draws",
                 other.size, other.text, found->last.line);
  }
}

}  // namespace

void note_hidden_patterns(const key_lines &keys, check_list &list) {
  std::size_t count = 0;
  keys.for_each([&count](std::string_view key, const key_lines::setting &) {
    count += key.size() >= 2 && key[0] == '*' ? 1 : 0;
  });
  if (count < 2)
    return;
  std::size_t table_size = 4;
  while (table_size < 2 * count)
    table_size *= 2;
  auto *const patterns = static_cast<pattern *>(std::malloc(count * sizeof(pattern)));
  pattern_table endings{patterns,
                        static_cast<std::uint32_t *>(std::calloc(table_size, sizeof(std::uint32_t))),
                        table_size - 1};
  pattern_table folded{patterns,
                       static_cast<std::uint32_t *>(std::calloc(table_size, sizeof(std::uint32_t))),
                       table_size - 1};
  if (patterns != nullptr && endings.slots != nullptr && folded.slots != nullptr) {
    std::size_t held = 0;
    keys.for_each([&](std::string_view key, const key_lines::setting &last) {
      if (key.size() < 2 || key[0] != '*')
        return;
      const std::string_view ending(key.data() + 1, key.size() - 1);
      patterns[held] = {end_hash(ending), fold_hash(ending), ending, last};
      ++held;
      endings.place(patterns[held - 1].end_hash, held);
      folded.place(patterns[held - 1].fold_hash, held);
    });
    note_case_pair(patterns, count, folded, list);
    for (std::size_t i = 0; i < count; ++i)
      note_if_shadowed(patterns[i], endings, list);
  }
  std::free(patterns);
  std::free(endings.slots);
  std::free(folded.slots);
}

}  // namespace colors
