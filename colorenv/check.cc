// What --check finds in a database beyond what the reader reports: keys
// set twice, a length past the limit, and what LSCOLORS loses.
#include "colorenv/check.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <numeric>

#include "colorenv/colordb.h"
#include "colorenv/diagnostics.h"
#include "colorenv/text_buffer.h"
#include "common/cli.h"
#include "common/keywords.h"
#include "common/model.h"

namespace colors {
namespace {

// The LS_COLORS keys seen so far, each with the line that first set it.
class key_lines {
 public:
  key_lines() = default;
  key_lines(const key_lines &) = delete;
  key_lines &operator=(const key_lines &) = delete;
  ~key_lines() {
    std::free(keys_);
    std::free(slots_);
  }

  // The line that set key before, or 0 when it is new (and now kept).
  unsigned long long remember(std::string_view star, std::string_view key,
                              unsigned long long line) {
    if (failed_ || (count_ + 1 > slot_count_ / 2 && !grow()))
      return 0;
    const std::uint64_t hash = hash_of(star, key);
    std::size_t slot = hash & (slot_count_ - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slot_count_ - 1)) {
      const key_line &seen = keys_[slots_[slot] - 1];
      if (seen.hash == hash && matches(seen, star, key))
        return seen.line;
    }
    char *p = names_.reserve(star.size() + key.size());
    if (p == nullptr) {
      failed_ = true;
      return 0;
    }
    std::memcpy(p, star.data(), star.size());
    std::memcpy(p + star.size(), key.data(), key.size());
    keys_[count_] = {hash, names_.view().size(), star.size() + key.size(), line};
    names_.commit(star.size() + key.size());
    slots_[slot] = static_cast<std::uint32_t>(++count_);
    return 0;
  }
  bool failed() const { return failed_; }

 private:
  struct key_line {
    std::uint64_t hash;
    std::size_t offset, size;
    unsigned long long line;
  };

  static std::uint64_t hash_of(std::string_view star, std::string_view key) {
    const auto mix = [](std::uint64_t hash, char c) {
      return (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    };
    return std::accumulate(key.begin(), key.end(),
                           std::accumulate(star.begin(), star.end(), 14695981039346656037ULL, mix),
                           mix);
  }
  bool matches(const key_line &seen, std::string_view star, std::string_view key) const {
    const char *const text = names_.view().data() + seen.offset;
    return seen.size == star.size() + key.size() &&
           std::memcmp(text, star.data(), star.size()) == 0 &&
           std::memcmp(text + star.size(), key.data(), key.size()) == 0;
  }

  bool grow() {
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

  text_buffer names_;
  key_line *keys_ = nullptr;
  std::uint32_t *slots_ = nullptr;  // index into keys_ plus one; 0 is empty
  std::size_t count_ = 0;
  std::size_t slot_count_ = 0;
  bool failed_ = false;
};

struct checker {
  const char *file;
  std::FILE *out;
  key_lines keys;
  std::size_t length = 0;
  bool warned = false;

  void start(unsigned long long line, const char *kind) {
    std::fprintf(out, "%s:%llu: %s: ", file, line, kind);
  }

  void problem(const db_problem &p) {
    start(p.line, "warning");
    write_problem(out, p);
    std::fputc('\n', out);
    warned = true;
  }

  void entry(const db_entry &e) {
    const std::string_view key = e.row != nullptr ? e.row->code : e.name;
    const std::string_view star = e.star ? "*" : "";
    if (const unsigned long long first = keys.remember(star, key, e.line)) {
      const shown_word shown = show_word(key);
      start(e.line, "warning");
      std::fprintf(out, "%.*s%.*s is set again (first at line %llu): this line wins\n",
                   static_cast<int>(star.size()), star.data(), shown.size, shown.text, first);
      warned = true;
    }
    const bool was_short = length <= longest_ls_colors;
    length += entry_size(e);
    if (was_short && length > longest_ls_colors) {
      start(e.line, "warning");
      std::fprintf(out, "LS_COLORS passes %zu bytes here: Linux refuses to start programs with "
                   "it in the environment\n", longest_ls_colors);
      warned = true;
    }
    if (e.row != nullptr && e.row->position != no_position)
      note_losses(e);
  }

  // What LSCOLORS makes of the colours of one of its eleven kinds.
  void note_losses(const db_entry &e) {
    sgr_losses losses;
    const color_pair pair = sgr_to_pair(e.value, extended_colors::ignored, &losses);
    if (!losses.lost_color() && !losses.lost_attribute())
      return;
    const color_pair nearest = sgr_to_pair(e.value, extended_colors::nearest);
    const shown_word value = show_word(e.value);
    start(e.line, "note");
    std::fprintf(out, "%.*s %.*s: LSCOLORS has no letter for ", static_cast<int>(e.name.size()),
                 e.name.data(), value.size, value.text);
    std::string_view lost[2 + std::size(losses.attributes)];
    std::size_t count = 0;
    for (const std::string_view color : losses.colors)
      if (!color.empty())
        lost[count++] = color;
    for (std::size_t i = 0; i < losses.attribute_count; ++i)
      lost[count++] = losses.attributes[i];
    for (std::size_t i = 0; i < count; ++i) {
      const shown_word shown = show_word(lost[i]);
      std::fprintf(out, "%s%.*s", i == 0 ? "" : i + 1 == count ? " or " : ", ", shown.size,
                   shown.text);
    }
    std::fprintf(out, "; the pair is %c%c", pair.fg, pair.bg);
    if (nearest.fg != pair.fg || nearest.bg != pair.bg)
      std::fprintf(out, ", or %c%c with -n", nearest.fg, nearest.bg);
    std::fputc('\n', out);
  }
};

}  // namespace

check_result check_color_db(int fd, const char *file, std::FILE *out) {
  checker check{file, out, {}};
  const db_listener listener{
      [](void *c, const db_problem &p) { static_cast<checker *>(c)->problem(p); },
      [](void *c, const db_entry &e) { static_cast<checker *>(c)->entry(e); }, &check};
  color_db db;
  check_result result;
  result.error = read_color_db(fd, db, extended_colors::ignored, &listener);
  if (result.error == 0 && check.keys.failed())
    result.error = ENOMEM;
  if (result.error == 0 && db.ls_colors.view().empty()) {
    std::fprintf(out, "%s: warning: no colour entries: colorenv would set nothing\n", file);
    check.warned = true;
  }
  result.warned = check.warned;
  return result;
}

}  // namespace colors
