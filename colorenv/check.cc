// What --check finds in a database beyond what the reader reports: keys
// set twice, a length past the limit, and what LSCOLORS loses.
#include "colorenv/check.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "colorenv/colordb.h"
#include "colorenv/diagnostics.h"
#include "colorenv/key_hash.h"
#include "colorenv/readers.h"
#include "common/text_buffer.h"
#include "common/cli.h"
#include "common/keywords.h"
#include "common/lscolors.h"
#include "common/model.h"
#include "common/text.h"

namespace colors {
namespace {

// The LS_COLORS keys seen so far, each with the line that last set it: its
// number, and its name and value as the user wrote them.
class key_lines {
 public:
  struct setting {
    unsigned long long line = 0;  // 0: the key is new
    std::string_view name, value;
  };

  key_lines() = default;
  key_lines(const key_lines &) = delete;
  key_lines &operator=(const key_lines &) = delete;
  ~key_lines() {
    std::free(keys_);
    std::free(slots_);
  }

  // What set key before, and now this line does.
  setting remember(std::string_view star, std::string_view key, const db_entry &e) {
    if (failed_ || (count_ + 1 > slot_count_ / 2 && !grow()))
      return {};
    const std::uint64_t hash = hash_of(star, key);
    std::size_t slot = hash & (slot_count_ - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slot_count_ - 1)) {
      key_line &seen = keys_[slots_[slot] - 1];
      if (seen.hash == hash && matches(seen, star, key)) {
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
  bool failed() const { return failed_; }

  // What last set a key, or a line of 0.
  setting find(std::string_view star, std::string_view key) const {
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

  // Each key held, in the order first set, with what last set it.
  template <typename Visit>
  void for_each(Visit visit) const {
    for (std::size_t i = 0; i < count_; ++i)
      visit(text(keys_[i].key), setting{keys_[i].line, text(keys_[i].name), text(keys_[i].value)});
  }

 private:
  struct span {
    std::size_t offset, size;
  };
  struct key_line {
    std::uint64_t hash;
    span key, name, value;
    unsigned long long line;
  };

  std::string_view text(span s) const { return {names_.view().data() + s.offset, s.size}; }

  bool keep_text(span &to, std::string_view a, std::string_view b = {}) {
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
  bool keep(key_line &k, const db_entry &e) {
    k.line = e.line;
    const bool same_value = k.value.size == e.value.size() && text(k.value) == e.value;
    return keep_text(k.name, e.name) && (same_value || keep_text(k.value, e.value));
  }

  // The key is star and key together ("*" and ".tar" or "" and "*.tar"): a
  // pattern is hashed by what follows its '*'.
  static std::uint64_t hash_of(std::string_view star, std::string_view key) {
    if (star.empty() && !key.empty() && key[0] == '*')
      return key_hash(std::string_view(key.data() + 1, key.size() - 1)) ^ 1;
    return key_hash(key) ^ star.size();
  }
  bool matches(const key_line &seen, std::string_view star, std::string_view key) const {
    const std::string_view held = text(seen.key);
    return held.size() == star.size() + key.size() &&
           std::memcmp(held.data(), star.data(), star.size()) == 0 &&
           std::memcmp(held.data() + star.size(), key.data(), key.size()) == 0;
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
  bsd_ls ls;
  key_lines keys;
  std::size_t length = 0;
  bool warned = false;
  message_limit limit;
  unsigned long long dir_line = 0;  // the last line that sets DIR
  bool sticky_set = false;
  bool reader_noted[reader_difference_count] = {};
  unsigned long long normal_line = 0;  // the last NORMAL that draws something
  bool file_set = false;

  // Begins a line of the list; false when it is held back.
  bool start(unsigned long long line, const char *kind) {
    warned = warned || kind[0] == 'w';
    if (!limit.admit())
      return false;
    std::fprintf(out, "%s:%llu: %s: ", file, line, kind);
    return true;
  }

  void problem(const db_problem &p) {
    if (!start(p.line, "warning"))
      return;
    write_problem(out, p);
    std::fputc('\n', out);
  }

  void entry(const db_entry &e) {
    note_set_again(e);
    note_readers(e);
    if (e.row != nullptr && e.row->code == "di")
      dir_line = e.line;
    sticky_set = sticky_set || (e.row != nullptr && e.row->code == "st");
    const bool was_short = length <= longest_ls_colors;
    length += entry_size(e);
    if (was_short && length > longest_ls_colors && start(e.line, "warning"))
      std::fprintf(out, "LS_COLORS passes %zu bytes here: Linux refuses to start programs with "
                   "it in the environment\n", longest_ls_colors);
    if (e.row != nullptr && e.row->code == "cl" && start(e.line, "warning"))
      std::fputs("CLRTOEOL sets cl, which tcsh does not know: it refuses such an LS_COLORS, even "
                 "from a parent shell, and stops a start-up file that sets it (colorenv -c leaves "
                 "it out)\n", out);
    const bool code = e.row != nullptr && e.row->rule == value_rule::code;
    if (e.value.empty() && !code && start(e.line, "warning")) {
      const shown_word name = show_word(e.name);
      std::fprintf(out, "%.*s has no value, so ls draws such names uncoloured: write 00 if that "
                   "is meant\n", name.size, name.text);
    }
    if (code || (e.row != nullptr && e.row->rule == value_rule::link && e.value == "target"))
      return;
    note_same_color(e);
    if (e.row != nullptr && e.row->position != no_position) {
      note_losses(e);
      note_unshown(e);
    }
  }

  // What some readers draw otherwise than GNU ls: a note once for each
  // kind, at its first line.
  void note_reader_difference(reader_difference kind, const db_entry &e) {
    bool &noted = reader_noted[static_cast<std::size_t>(kind)];
    if (noted)
      return;
    noted = true;
    if (!start(e.line, "note"))
      return;
    const shown_word name = show_word(e.name);
    const shown_word value = show_word(e.value);
    if (kind == reader_difference::bright || kind == reader_difference::orphan_plain ||
        kind == reader_difference::link_target)
      std::fprintf(out, "%.*s%s%.*s: ", name.size, name.text, e.value.empty() ? "" : " ",
                   value.size, value.text);
    else
      std::fprintf(out, "%.*s: ", name.size, name.text);
    std::fputs(reader_difference_text(kind), out);
    std::fputc('\n', out);
  }

  void note_readers(const db_entry &e) {
    const std::string_view code = e.row != nullptr ? e.row->code : std::string_view();
    const bool draws = !draws_nothing(e.value);
    if (code == "ln" && e.value == "target") {
      note_reader_difference(reader_difference::link_target, e);
      if (start(e.line, "warning"))
        std::fputs("LINK target: tcsh's ls-F writes it to the terminal as an escape sequence, "
                   "even from a parent shell's LS_COLORS (colorenv -c leaves it out)\n", out);
    }
    if (code == "lc" || code == "rc" || code == "ec" || (code == "rs" && draws))
      note_reader_difference(reader_difference::codes, e);
    if (e.row == nullptr && has_upper_case(e.name))
      note_reader_difference(reader_difference::upper_case, e);
    if (code == "no" && draws)
      normal_line = e.line;
    file_set = file_set || code == "fi";
    if (code == "or" && !draws)
      note_reader_difference(reader_difference::orphan_plain, e);
    if (code == "mh" && draws)
      note_reader_difference(reader_difference::hard_links, e);

    if (code == "ca" && draws)
      note_reader_difference(reader_difference::capability, e);
    if ((e.row == nullptr || e.row->rule != value_rule::code) && has_bright_color(e.value))
      note_reader_difference(reader_difference::bright, e);
  }

  // exa and tcsh draw setuid and setgid files as executables, sticky and
  // other-writable directories as directories: a difference only where
  // the colours differ.
  void note_permission_kinds() {
    static constexpr std::string_view kinds[] = {"su", "sg", "st", "tw", "ow"};
    const key_lines::setting exec = keys.find("", "ex"), dir = keys.find("", "di");
    key_lines::setting first;
    for (const std::string_view kind : kinds) {
      const key_lines::setting set = keys.find("", kind);
      const key_lines::setting &like = kind[0] == 's' && kind[1] != 't' ? exec : dir;
      if (set.line != 0 && !draws_nothing(set.value) && (like.line == 0 || like.value != set.value) &&
          (first.line == 0 || set.line < first.line))
        first = set;
    }
    if (first.line == 0 || !start(first.line, "note"))
      return;
    const shown_word name = show_word(first.name);
    std::fprintf(out, "%.*s: %s\n", name.size, name.text,
                 reader_difference_text(reader_difference::permission_kinds));
  }

  void note_normal_without_file() {
    if (normal_line == 0 || file_set || !start(normal_line, "note"))
      return;
    std::fprintf(out, "NORMAL is set and %s\n",
                 reader_difference_text(reader_difference::normal_not_file));
  }

  // 0, 00 or nothing: the default colours.
  static bool draws_nothing(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) { return c == '0' || c == ';'; });
  }
  static bool has_upper_case(std::string_view name) {
    return std::any_of(name.begin(), name.end(), is_ascii_upper);
  }
  // BSD ls has no colour for a sticky directory that others cannot write,
  // and draws it as a directory.
  void note_dir_without_sticky() {
    if (dir_line == 0 || sticky_set || !start(dir_line, "note"))
      return;
    std::fputs("DIR is set and STICKY is not: GNU ls draws sticky directories white on blue "
               "(37;44), BSD ls as directories; STICKY with DIR's colours draws them alike\n",
               out);
  }

  // GNU ls draws a name with the last pattern that matches its end: a
  // pattern that a shorter one on a later line ends, as *.md ends
  // *README.md, never draws a name there, where zsh, tcsh and lf, which take
  // the first match, draw with it. Each pattern's ends are hashed from its
  // last byte back, so that a long one costs its length, not its square.
  void note_shadowed_patterns() {
    struct pattern {
      std::uint64_t end_hash;   // of what follows the '*'
      std::uint64_t fold_hash;  // of the same in lower case
      std::string_view ending;
      key_lines::setting last;
    };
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
    auto *const table = static_cast<std::uint32_t *>(std::calloc(table_size, sizeof(std::uint32_t)));
    auto *const folded = static_cast<std::uint32_t *>(std::calloc(table_size, sizeof(std::uint32_t)));
    if (patterns != nullptr && table != nullptr && folded != nullptr) {
      std::size_t held = 0;
      const auto place = [table_size](std::uint32_t *in, std::uint64_t hash, std::size_t entry) {
        std::size_t slot = hash & (table_size - 1);
        while (in[slot] != 0)
          slot = (slot + 1) & (table_size - 1);
        in[slot] = static_cast<std::uint32_t>(entry);
      };
      keys.for_each([&](std::string_view key, const key_lines::setting &last) {
        if (key.size() < 2 || key[0] != '*')
          return;
        const std::string_view ending(key.data() + 1, key.size() - 1);
        patterns[held] = {end_hash(ending), fold_hash(ending), ending, last};
        ++held;
        place(table, patterns[held - 1].end_hash, held);
        place(folded, patterns[held - 1].fold_hash, held);
      });
      note_case_pair(patterns, count, folded, table_size);
      for (std::size_t i = 0; i < count; ++i)
        note_if_shadowed(patterns[i].ending, patterns[i].last, [&](std::uint64_t hash,
                                                                   std::string_view shorter) {
          unsigned long long later = 0;
          for (std::size_t slot = hash & (table_size - 1); table[slot] != 0;
               slot = (slot + 1) & (table_size - 1)) {
            const pattern &p = patterns[table[slot] - 1];
            if (p.end_hash == hash && p.ending == shorter)
              later = p.last.line;
          }
          return later;
        });
    }
    std::free(patterns);
    std::free(table);
    std::free(folded);
  }

  // GNU ls matches an extension in any case: of two that differ only by
  // case, with other colours, the later draws names in either case. Once.
  template <typename Pattern>
  void note_case_pair(const Pattern *patterns, std::size_t count, const std::uint32_t *folded,
                      std::size_t table_size) {
    for (std::size_t i = 0; i < count; ++i) {
      const Pattern &p = patterns[i];
      for (std::size_t slot = p.fold_hash & (table_size - 1); folded[slot] != 0;
           slot = (slot + 1) & (table_size - 1)) {
        const Pattern &q = patterns[folded[slot] - 1];
        if (q.fold_hash != p.fold_hash || q.last.line <= p.last.line || q.ending == p.ending ||
            !same_folded(q.ending, p.ending) || q.last.value == p.last.value)
          continue;
        if (!start(q.last.line, "note"))
          return;
        const shown_word earlier = show_word(p.last.name);
        const shown_word later = show_word(q.last.name);
        std::fprintf(out, "%.*s differs from %.*s on line %llu only by case: GNU ls draws names "
                     "in either case in this line's colours, tree, zsh, bash, tcsh and exa each "
                     "in its own\n", later.size, later.text, earlier.size, earlier.text,
                     p.last.line);
        return;
      }
    }
  }

  static std::uint64_t fold_hash(std::string_view text) {
    std::uint64_t hash = byte_hash_start;
    for (const char c : text)
      hash = byte_hash_step(hash, ascii_tolower(c));
    return hash;
  }
  static bool same_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
      return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (ascii_tolower(a[i]) != ascii_tolower(b[i]))
        return false;
    return true;
  }

  static std::uint64_t end_hash(std::string_view text) {
    std::uint64_t hash = byte_hash_start;
    for (std::size_t i = text.size(); i-- > 0;)
      hash = byte_hash_step(hash, text[i]);
    return hash;
  }

  // line_of(hash, shorter) gives the line that last set the pattern of
  // that ending, or 0.
  template <typename LineOf>
  void note_if_shadowed(std::string_view ending, const key_lines::setting &last, LineOf line_of) {
    std::uint64_t hash = byte_hash_start;
    for (std::size_t from = ending.size(); from-- > 1;) {
      hash = byte_hash_step(hash, ending[from]);
      const std::string_view shorter(ending.data() + from, ending.size() - from);
      const unsigned long long later = line_of(hash, shorter);
      if (later <= last.line)
        continue;
      if (!start(last.line, "note"))
        return;
      const shown_word name = show_word(last.name);
      const shown_word other = show_word(shorter);
      std::fprintf(out, "%.*s is never drawn by GNU ls: *%.*s on line %llu matches every name it "
                   "does, and the last match wins; zsh, tcsh and lf take the first\n",
                   name.size, name.text, other.size, other.text, later);
      return;
    }
  }

  // A key set again: harmless with the same value; with another, the later
  // line wins, which may not be what was meant.
  void note_set_again(const db_entry &e) {
    const std::string_view key = e.row != nullptr ? e.row->code : e.name;
    const key_lines::setting previous = keys.remember(e.star ? "*" : "", key, e);
    if (previous.line == 0)
      return;
    const bool same = previous.value == e.value;
    if (!start(e.line, same ? "note" : "warning"))
      return;
    const shown_word name = show_word(e.name);
    std::fprintf(out, "%.*s %s line %llu", name.size, name.text, same ? "repeats" : "overrides",
                 previous.line);
    // The other line's words, where the user wrote the key otherwise.
    if (previous.name != e.name) {
      const shown_word earlier = show_word(previous.name);
      std::fprintf(out, " (%.*s)", earlier.size, earlier.text);
    }
    std::fputs(same ? " with the same value\n" : " with another value: this line wins\n", out);
  }

  // A front and back given as one colour draw names nobody can read.
  void note_same_color(const db_entry &e) {
    sgr_losses losses;
    sgr_to_pair(e.value, extended_colors::ignored, &losses);
    if (!losses.same_color || !start(e.line, "note"))
      return;
    const shown_word name = show_word(e.name);
    const shown_word value = show_word(e.value);
    std::fprintf(out, "%.*s %.*s: the front and back are the same colour, so names drawn in it "
                 "cannot be read\n", name.size, name.text, value.size, value.text);
  }

  // What LSCOLORS makes of the colours of one of its eleven kinds.
  void note_losses(const db_entry &e) {
    sgr_losses losses;
    const color_pair pair = sgr_to_pair(e.value, extended_colors::ignored, &losses);
    if (!losses.lost_color() && !losses.lost_attribute())
      return;
    const color_pair nearest = sgr_to_pair(e.value, extended_colors::nearest);
    const shown_word value = show_word(e.value);
    if (!start(e.line, "note"))
      return;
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
    const color_pair drawn = pair_for_bsd_ls(pair, ls);
    const color_pair drawn_nearest = pair_for_bsd_ls(nearest, ls);
    std::fprintf(out, "; the pair is %c%c", drawn.fg, drawn.bg);
    if (drawn_nearest.fg != drawn.fg || drawn_nearest.bg != drawn.bg)
      std::fprintf(out, ", or %c%c with -n", drawn_nearest.fg, drawn_nearest.bg);
    std::fputc('\n', out);
  }

  // What the chosen BSD ls cannot draw of a pair that has its letters.
  void note_unshown(const db_entry &e) {
    bool unshown = false;
    const color_pair drawn =
        pair_for_bsd_ls(sgr_to_pair(e.value, extended_colors::ignored), ls, &unshown);
    if (!unshown || !start(e.line, "note"))
      return;
    const shown_word value = show_word(e.value);
    const std::string_view title = bsd_ls_title(ls);
    std::fprintf(out, "%.*s %.*s: %.*s draws no underline, nor bold with no colour; the pair is "
                 "%c%c\n", static_cast<int>(e.name.size()), e.name.data(), value.size, value.text,
                 static_cast<int>(title.size()), title.data(), drawn.fg, drawn.bg);
  }
};

}  // namespace

check_result check_color_db(int fd, const char *file, std::FILE *out, bsd_ls ls) {
  checker check{file, out, ls, {}, 0, false, {}};
  const db_listener listener{
      [](void *c, const db_problem &p) { static_cast<checker *>(c)->problem(p); },
      [](void *c, const db_entry &e) { static_cast<checker *>(c)->entry(e); }, &check};
  color_db db;
  check_result result;
  result.error = read_color_db(fd, db, extended_colors::ignored, &listener);
  if (result.error == 0) {
    check.note_dir_without_sticky();
    check.note_normal_without_file();
    check.note_permission_kinds();
    check.note_shadowed_patterns();
  }
  if (result.error == 0 && check.keys.failed())
    result.error = ENOMEM;
  if (check.limit.held_back != 0)
    std::fprintf(out, "%s: %zu more warnings and notes not shown\n", file, check.limit.held_back);
  if (result.error == 0 && db.ls_colors.view().empty()) {
    std::fprintf(out, "%s: warning: no colour entries: colorenv would set nothing\n", file);
    check.warned = true;
  }
  result.warned = check.warned;
  return result;
}

}  // namespace colors
