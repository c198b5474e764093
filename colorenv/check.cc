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
#include "common/gnu_own_colors.h"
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
  left_out_lines left_out = {};

  void problem(const db_problem &p) {
    left_out.note(p);
    list.start(p.line, severity::warning);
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
    if (code_of_row == "ln" && is_left_out_for_tcsh(code_of_row, e.value)) {
      list.start(e.line, severity::warning);
      write_left_out_for_tcsh(list.out, code_of_row);
    }
    const bool was_short = length <= longest_ls_colors;
    length += entry_size(e);
    if (was_short && length > longest_ls_colors) {
      list.start(e.line, severity::warning);
      std::fprintf(list.out, "LS_COLORS passes %zu bytes here: Linux refuses to start programs "
                   "with it in the environment\n", longest_ls_colors);
    }
    if (code_of_row == "cl") {
      list.start(e.line, severity::warning);
      write_left_out_for_tcsh(list.out, code_of_row);
    }
    const bool code = e.row != nullptr && e.row->rule == value_rule::code;
    if (e.value.empty() && !code) {
      list.start(e.line, severity::warning);
      const shown_word name = show_word(e.name);
      std::fprintf(list.out, "%.*s has no value, so ls draws such names uncoloured: write 00 if "
                   "that is meant\n", name.size, name.text);
    }
    if (e.row != nullptr && e.row->rule == value_rule::link && e.value == "target") {
      list.start(e.line, severity::note);
      std::fputs("LINK target: LSCOLORS has no letter for it, and BSD ls draws links with xx, "
                 "uncoloured\n", list.out);
      return;
    }
    if (code)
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
    list.start(e.line, same ? severity::note : severity::warning);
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
    if (!losses.same_color)
      return;
    list.start(e.line, severity::note);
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
    list.start(e.line, severity::note);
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

  // What the chosen BSD ls cannot draw of a pair that has its letters:
  // macOS's no underline, nor bold with no colour; FreeBSD's no bold with
  // no colour in front, X.
  void note_unshown(const db_entry &e) {
    bool unshown = false;
    sgr_losses losses;
    const color_pair drawn =
        pair_for_bsd_ls(sgr_to_pair(e.value, extended_colors::ignored, &losses), ls, &unshown);
    // A colour with no letter is told of already.
    const bool freebsd = ls == bsd_ls::freebsd;
    if (freebsd)
      unshown = drawn.fg == 'X' && !losses.lost_color();
    if (!unshown)
      return;
    list.start(e.line, severity::note);
    const shown_word value = show_word(e.value);
    const std::string_view title = bsd_ls_title(ls);
    std::fprintf(list.out, "%.*s %.*s: %.*s draws %s; the pair is %c%c\n",
                 static_cast<int>(e.name.size()), e.name.data(), value.size, value.text,
                 static_cast<int>(title.size()), title.data(),
                 freebsd ? "bold with no colour in front plain"
                         : "no underline, nor bold with no colour",
                 drawn.fg, drawn.bg);
  }
  // colorenv writes GNU ls's own colours for the permission kinds left
  // unset, which some readers lack; BSD ls has no letter for STICKY.
  void note_gnu_own_kinds() {
    const gnu_own_color *unset[std::size(gnu_own_colors)];
    std::size_t count = 0;
    for (const gnu_own_color &own : gnu_own_colors)
      if (own.permission && keys.find("", own.key).line == 0)
        unset[count++] = &own;
    if (count == 0 || length == 0)
      return;
    list.start_whole(severity::note);
    for (std::size_t i = 0; i < count; ++i)
      std::fprintf(list.out, "%s%.*s", i == 0 ? "" : i + 1 == count ? " and " : ", ",
                   static_cast<int>(unset[i]->keyword.size()), unset[i]->keyword.data());
    std::fputs(count == 1 ? " is not set: colorenv writes GNU ls's own colours for it ("
                          : " are not set: colorenv writes GNU ls's own colours for them (",
               list.out);
    std::size_t own_size = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const gnu_own_color &own = *unset[i];
      std::fprintf(list.out, "%s%.*s=%.*s", i == 0 ? "" : " ", static_cast<int>(own.key.size()),
                   own.key.data(), static_cast<int>(own.value.size()), own.value.data());
      own_size += own.key.size() + own.value.size() + 2;
    }
    std::fputs("), so that tree, lf and BSD ls draw what GNU ls draws; exa and tcsh draw such "
               "files as executables and directories", list.out);
    if (keys.find("", "st").line == 0)
      std::fputs("; BSD ls has no letter for STICKY, and draws sticky directories as "
                 "directories", list.out);
    std::fputc('\n', list.out);
    note_length_with_gnu_own_kinds(own_size);
  }

  // colorenv refuses a text that only GNU ls's own colours make too long.
  void note_length_with_gnu_own_kinds(std::size_t own_size) {
    std::size_t written = 0;
    keys.for_each([&written](std::string_view key, const key_lines::setting &last) {
      written += key.size() + last.value.size() + 2;
    });
    if (written > longest_ls_colors || written + own_size <= longest_ls_colors)
      return;
    list.start_whole(severity::warning);
    std::fprintf(list.out, "LS_COLORS would be %zu bytes long with GNU ls's own colours for the "
                 "permission kinds it leaves unset: Linux refuses to start programs with it in "
                 "the environment (at most %zu), and colorenv sets nothing\n",
                 written + own_size, longest_ls_colors);
  }
};

}  // namespace

check_result check_color_db(int fd, const char *file, std::FILE *out, bsd_ls ls,
                            color_depth depth, const background *bg) {
  contrast_notes contrast(bg != nullptr ? *bg : dark_background);
  checker check{{file, out}, ls, depth, bg != nullptr ? &contrast : nullptr, {}, {}};
  const db_listener listener{
      [](void *c, const db_problem &p) { static_cast<checker *>(c)->problem(p); },
      [](void *c, const db_entry &e) { static_cast<checker *>(c)->entry(e); }, &check};
  color_db db;
  check_result result;
  result.error = read_color_db(fd, db, extended_colors::ignored, &listener);
  check.list.lines_read();
  if (result.error == 0) {
    check.note_gnu_own_kinds();
    check.readers.finish(check.keys, check.list);
    note_hidden_patterns(check.keys, check.list);
  }
  if (result.error == 0 && check.keys.failed())
    result.error = ENOMEM;
  if (result.error == 0 && bg != nullptr)
    contrast.finish(check.list);
  if (result.error == 0 && db.ls_colors.view().empty()) {
    check.list.start_whole(severity::warning);
    std::fputs("no colour entries: colorenv would set nothing\n", check.list.out);
  }
  // A flood of findings is cut short where the file is mostly no database.
  const bool flood = check.left_out.are_most_of(db.lines);
  if (!check.list.finish(flood) && result.error == 0)
    result.error = ENOMEM;
  if (flood)
    std::fprintf(out, "%s: warning: %zu of its %llu lines are no colour entries: it may not be a "
                 "colour database\n", file, check.left_out.count, db.lines);
  result.warned = check.list.warned;
  return result;
}

}  // namespace colors
