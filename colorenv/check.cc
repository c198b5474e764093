// What --check finds in a database beyond what the reader reports: keys
// set twice, a length past the limit, what tcsh cannot be given, and what
// LSCOLORS loses; with the readers' notes and the patterns, each from a
// room of its own, in one list.
#include "colorenv/check.h"

#include <cerrno>
#include <iterator>

#include "colorenv/c_shell.h"
#include "colorenv/check_list.h"
#include "colorenv/colordb.h"
#include "colorenv/contrast_notes.h"
#include "colorenv/diagnostics.h"
#include "colorenv/key_lines.h"
#include "colorenv/patterns.h"
#include "colorenv/reader_notes.h"
#include "common/attribute_list.h"
#include "common/cli.h"
#include "common/depth.h"
#include "common/keywords.h"
#include "common/lscolors.h"
#include "common/model.h"

namespace colors {
namespace {

struct checker {
  check_list list;
  bsd_ls ls;
  color_depth depth;
  contrast_notes *contrast;  // with --background
  key_lines keys;
  reader_notes readers;
  std::size_t length = 0;
  unsigned long long dir_line = 0;  // the last line that sets DIR
  bool sticky_set = false;

  void problem(const db_problem &p) {
    if (!list.start(p.line, severity::warning))
      return;
    write_problem(list.out, p);
    std::fputc('\n', list.out);
  }

  void entry(const db_entry &e) {
    note_set_again(e);
    // The colours as the depth writes them, for what readers make of them.
    text_buffer at_depth;
    // As the depth maps an entry: an attribute list ("target" is none), not a code.
    const bool colours = depth != color_depth::direct && is_attribute_list(e.value) &&
                         (e.row == nullptr || e.row->rule != value_rule::code);
    if (colours)
      map_value_to_depth(e.value, depth, at_depth);
    const std::string_view written = colours && !at_depth.failed() ? at_depth.view() : e.value;
    db_entry shown = e;
    shown.value = written;
    readers.entry(shown, list, written != e.value ? e.value : std::string_view(),
                  depth_names[static_cast<std::size_t>(depth)].view());
    const std::string_view code_of_row = e.row != nullptr ? e.row->code : std::string_view();
    if (code_of_row == "ln" && is_left_out_for_tcsh(code_of_row, e.value) &&
        list.start(e.line, severity::warning))
      write_left_out_for_tcsh(list.out, code_of_row);
    if (code_of_row == "di")
      dir_line = e.line;
    sticky_set = sticky_set || code_of_row == "st";
    const bool was_short = length <= longest_ls_colors;
    length += entry_size(e);
    if (was_short && length > longest_ls_colors && list.start(e.line, severity::warning))
      std::fprintf(list.out, "LS_COLORS passes %zu bytes here: Linux refuses to start programs "
                   "with it in the environment\n", longest_ls_colors);
    if (code_of_row == "cl" && list.start(e.line, severity::warning))
      write_left_out_for_tcsh(list.out, code_of_row);
    const bool code = e.row != nullptr && e.row->rule == value_rule::code;
    if (e.value.empty() && !code && list.start(e.line, severity::warning)) {
      const shown_word name = show_word(e.name);
      std::fprintf(list.out, "%.*s has no value, so ls draws such names uncoloured: write 00 if "
                   "that is meant\n", name.size, name.text);
    }
    if (code || (e.row != nullptr && e.row->rule == value_rule::link && e.value == "target"))
      return;
    note_same_color(e);
    if (contrast != nullptr)
      contrast->entry(e, written, list);
    if (e.row != nullptr && e.row->position != no_position) {
      note_losses(e, written);
      note_unshown(e);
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
    if (!list.start(e.line, same ? severity::note : severity::warning))
      return;
    const shown_word name = show_word(e.name);
    std::fprintf(list.out, "%.*s %s line %llu", name.size, name.text, same ? "repeats" : "overrides",
                 previous.line);
    // The other line's words, where the user wrote the key otherwise.
    if (previous.name != e.name) {
      const shown_word earlier = show_word(previous.name);
      std::fprintf(list.out, " (%.*s)", earlier.size, earlier.text);
    }
    std::fputs(same ? " with the same value\n" : " with another value: this line wins\n", list.out);
  }

  // A front and back given as one colour draw names nobody can read.
  void note_same_color(const db_entry &e) {
    sgr_losses losses;
    sgr_to_pair(e.value, extended_colors::ignored, &losses);
    if (!losses.same_color || !list.start(e.line, severity::note))
      return;
    const shown_word name = show_word(e.name);
    const shown_word value = show_word(e.value);
    std::fprintf(list.out, "%.*s %.*s: the front and back are the same colour, so names drawn in it "
                 "cannot be read\n", name.size, name.text, value.size, value.text);
  }

  // What LSCOLORS makes of the colours of one of its eleven kinds. At 16
  // and 8 it takes the letters of the colours the depth writes, and loses
  // only attributes.
  void note_losses(const db_entry &e, std::string_view written) {
    const bool follows = depth == color_depth::sixteen || depth == color_depth::eight;
    sgr_losses losses;
    const color_pair pair = follows ? sgr_to_pair(written, extended_colors::nearest, &losses)
                                    : sgr_to_pair(e.value, extended_colors::ignored, &losses);
    if (follows)
      losses.colors[0] = losses.colors[1] = {};
    if (!losses.lost_color() && !losses.lost_attribute())
      return;
    const color_pair nearest = follows ? pair : sgr_to_pair(e.value, extended_colors::nearest);
    const shown_word value = show_word(e.value);
    if (!list.start(e.line, severity::note))
      return;
    std::fprintf(list.out, "%.*s %.*s: LSCOLORS has no letter for ", static_cast<int>(e.name.size()),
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
      std::fprintf(list.out, "%s%.*s", i == 0 ? "" : i + 1 == count ? " or " : ", ", shown.size,
                   shown.text);
    }
    const color_pair drawn = pair_for_bsd_ls(pair, ls);
    const color_pair drawn_nearest = pair_for_bsd_ls(nearest, ls);
    std::fprintf(list.out, "; the pair is %c%c", drawn.fg, drawn.bg);
    if (drawn_nearest.fg != drawn.fg || drawn_nearest.bg != drawn.bg)
      std::fprintf(list.out, ", or %c%c with -n", drawn_nearest.fg, drawn_nearest.bg);
    std::fputc('\n', list.out);
  }

  // What the chosen BSD ls cannot draw of a pair that has its letters.
  void note_unshown(const db_entry &e) {
    bool unshown = false;
    const color_pair drawn =
        pair_for_bsd_ls(sgr_to_pair(e.value, extended_colors::ignored), ls, &unshown);
    if (!unshown || !list.start(e.line, severity::note))
      return;
    const shown_word value = show_word(e.value);
    const std::string_view title = bsd_ls_title(ls);
    std::fprintf(list.out, "%.*s %.*s: %.*s draws no underline, nor bold with no colour; the pair is "
                 "%c%c\n", static_cast<int>(e.name.size()), e.name.data(), value.size, value.text,
                 static_cast<int>(title.size()), title.data(), drawn.fg, drawn.bg);
  }
  // BSD ls has no colour for a sticky directory that others cannot write,
  // and draws it as a directory.
  void note_dir_without_sticky() {
    if (dir_line == 0 || sticky_set || !list.start(dir_line, severity::note))
      return;
    std::fputs("DIR is set and STICKY is not: GNU ls draws sticky directories white on blue "
               "(37;44), BSD ls as directories; STICKY with DIR's colours draws them alike\n",
               list.out);
  }

};

}  // namespace

check_result check_color_db(int fd, const char *file, std::FILE *out, bsd_ls ls,
                            color_depth depth, const background *bg) {
  contrast_notes contrast(bg != nullptr ? *bg : dark_background);
  checker check{{file, out, false, {}}, ls, depth, bg != nullptr ? &contrast : nullptr, {}, {}};
  const db_listener listener{
      [](void *c, const db_problem &p) { static_cast<checker *>(c)->problem(p); },
      [](void *c, const db_entry &e) { static_cast<checker *>(c)->entry(e); }, &check};
  color_db db;
  check_result result;
  result.error = read_color_db(fd, db, extended_colors::ignored, &listener);
  if (result.error == 0) {
    check.note_dir_without_sticky();
    check.readers.finish(check.keys, check.list);
    note_hidden_patterns(check.keys, check.list);
  }
  if (result.error == 0 && check.keys.failed())
    result.error = ENOMEM;
  if (result.error == 0 && bg != nullptr)
    contrast.finish(check.list);
  if (check.list.limit.held_back != 0)
    std::fprintf(out, "%s: %zu more warnings and notes not shown\n", file,
                 check.list.limit.held_back);
  if (result.error == 0 && db.ls_colors.view().empty()) {
    std::fprintf(out, "%s: warning: no colour entries: colorenv would set nothing\n", file);
    check.list.warned = true;
  }
  result.warned = check.list.warned;
  return result;
}

}  // namespace colors
