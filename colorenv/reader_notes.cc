// What lsd, exa, fd, tree, bfs, lf, zsh, bash and tcsh draw otherwise than
// GNU ls, as the table in readers.h measured it, told of a database.
#include "colorenv/reader_notes.h"

#include <algorithm>

#include "common/attribute_list.h"
#include "common/cli.h"
#include "common/gnu_own_colors.h"
#include "common/keywords.h"
#include "common/text.h"

namespace colors {

// An empty value passes, since all_of holds for no characters, and so does 0;00. One other digit
// is enough to fail it: 01 and 10 both draw something.
bool draws_nothing(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) { return c == '0' || c == ';'; });
}

// The first call for a kind wins and later ones return at once, so entry must be given the lines
// in database order for the note to fall on the earliest.
void reader_notes::note(reader_difference kind, const db_entry &e, check_list &list,
                        std::string_view given, std::string_view depth) {
  // The kind is the index into noted_, so a kind added after bright needs reader_difference_count
  // raised with it.
  bool &noted = noted_[static_cast<std::size_t>(kind)];
  if (noted)
    return;
  noted = true;
  list.start(e.line, severity::note);
  const shown_word name = show_word(e.name);
  const shown_word value = show_word(e.value);
  // Shows both values, the database's own and what the depth made of it, as the bright colour may
  // stand in only the second.
  if (kind == reader_difference::bright && !given.empty()) {
    const shown_word as_given = show_word(given);
    std::fprintf(list.out, "%.*s %.*s, %.*s at --depth=%.*s: ", name.size, name.text,
                 as_given.size, as_given.text, value.size, value.text,
                 static_cast<int>(depth.size()), depth.data());
  } else if (kind == reader_difference::bright || kind == reader_difference::orphan_plain ||
             kind == reader_difference::orphan_colored ||
             kind == reader_difference::link_target) {
    std::fprintf(list.out, "%.*s%s%.*s: ", name.size, name.text, e.value.empty() ? "" : " ",
                 value.size, value.text);
  } else {
    std::fprintf(list.out, "%.*s: ", name.size, name.text);
  }
  std::fputs(reader_difference_text(kind), list.out);
  std::fputc('\n', list.out);
}

// Notes at once what a single line proves, and stores in normal_line_ and file_set_ what only
// finish can judge.
void reader_notes::entry(const db_entry &e, check_list &list, std::string_view given,
                         std::string_view depth) {
  // Without a row the code is empty and equals none of the two-letter codes below, so patterns
  // pass those tests by.
  const std::string_view code = e.row != nullptr ? e.row->code : std::string_view();
  const bool draws = !draws_nothing(e.value);
  if (code == "ln" && e.value == "target")
    note(reader_difference::link_target, e, list);
  if (code == "lc" || code == "rc" || code == "ec" || (code == "rs" && draws))
    note(reader_difference::codes, e, list);
  if (e.row == nullptr) {
    const bool extension = e.star || (e.name.size() >= 2 && e.name[1] == '.');
    // Case matters only where there is a letter: *.001 gets no such note, *.7z does.
    if (std::any_of(e.name.begin(), e.name.end(), is_ascii_alpha))
      note(reader_difference::other_case, e, list);
    if (extension && std::any_of(e.name.begin(), e.name.end(), is_ascii_upper))
      note(reader_difference::upper_case, e, list);
    if (!extension)
      note(reader_difference::whole_name, e, list);
  }
  // Not noted yet, since FILE may still be set on a later line.
  if (code == "no" && draws)
    normal_line_ = e.line;
  // Any FILE counts, even one whose value is 0.
  file_set_ = file_set_ || code == "fi";
  if (code == "or")
    note(draws ? reader_difference::orphan_colored : reader_difference::orphan_plain, e, list);
  if (code == "mh" && draws)
    note(reader_difference::hard_links, e, list);
  if (code == "ca" && draws)
    note(reader_difference::capability, e, list);
  // Values under the code rule are not searched for bright colours.
  if ((e.row == nullptr || e.row->rule != value_rule::code) && has_bright_color(e.value))
    note(reader_difference::bright, e, list, given, depth);
}

// Call it once, after the last entry: no flag in noted_ guards these notes, so a second call would
// write them again.
void reader_notes::finish(const key_lines &keys, check_list &list) {
  note_normal_without_file(list);
  note_permission_kinds(keys, list);
  note_char_devices(keys, list);
}

// lf draws character devices as block devices: a difference where the
// two kinds' colours, as GNU ls takes them, differ.
void reader_notes::note_char_devices(const key_lines &keys, check_list &list) {
  const key_lines::setting chr = keys.find("", "cd"), blk = keys.find("", "bd");
  const std::string_view chr_value = chr.line != 0 ? chr.value : gnu_own_color_of("cd");
  const std::string_view blk_value = blk.line != 0 ? blk.value : gnu_own_color_of("bd");
  if (chr_value == blk_value)
    return;
  const key_lines::setting &at = chr.line != 0 ? chr : blk;
  list.start(at.line, severity::note);
  const shown_word name = show_word(at.name);
  std::fprintf(list.out, "%.*s: %s\n", name.size, name.text,
               reader_difference_text(reader_difference::char_devices));
}

void reader_notes::note_normal_without_file(check_list &list) const {
  if (normal_line_ == 0 || file_set_)
    return;
  list.start(normal_line_, severity::note);
  std::fprintf(list.out, "NORMAL is set and %s\n",
               reader_difference_text(reader_difference::normal_not_file));
}

// exa and tcsh draw setuid and setgid files as executables, sticky and
// other-writable directories as directories: a difference only where the
// colours differ.
void reader_notes::note_permission_kinds(const key_lines &keys, check_list &list) {
  // su and sg are compared with ex; st, tw and ow with di.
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
  if (first.line == 0)
    return;
  list.start(first.line, severity::note);
  const shown_word name = show_word(first.name);
  std::fprintf(list.out, "%.*s: %s\n", name.size, name.text,
               reader_difference_text(reader_difference::permission_kinds));
}

}  // namespace colors
