// Drawing both variables for --show.
#include "common/show.h"

#include <algorithm>

#include "common/cli.h"
#include "common/gnu_own_colors.h"
#include "common/line_writer.h"
#include "common/ls_colors.h"
#include "common/lscolors.h"
#include "common/text.h"

namespace colors {
namespace {

struct kind {
  short_text<32> words;
  short_text<8> sample;  // a name such a file might have
};

constexpr kind kinds[slot_count] = {
    {"directory", "src"},
    {"symbolic link", "latest"},
    {"socket", "sock"},
    {"named pipe", "fifo"},
    {"executable", "run.sh"},
    {"block device", "sda"},
    {"character device", "tty"},
    {"setuid file", "passwd"},
    {"setgid file", "wall"},
    {"sticky other-writable directory", "tmp"},
    {"other-writable directory", "shared"},
};

constexpr std::size_t longest_words = 31;  // "sticky other-writable directory"
constexpr std::size_t longest_sample = 6;
// Below this width the table gives way to a few lines for each kind.
constexpr std::size_t narrowest_table = 40;
// Below this width a kind's name, value and samples take lines of their
// own.
constexpr std::size_t narrowest_kind_line = 20;
// Below this width nothing useful fits a line: the lines are as wide as
// this, for the terminal to wrap.
constexpr std::size_t narrowest_line = 10;

// The value of the last entry for key, as GNU ls takes it.
bool find_entry(std::string_view ls_colors, std::string_view key, std::string_view &value) {
  bool found = false;
  ls_colors_entry entry;
  while (next_ls_colors_entry(ls_colors, entry))
    if (entry.has_equals && entry.key == key) {
      value = entry.value;
      found = true;
    }
  return found;
}

// The attribute list BSD ls writes for a pair, and how it looks.
struct bsd_drawing {
  char sgr[12] = {};
  std::size_t size = 0;
  pair_look looks;
};

bsd_drawing draw_bsd(char fg, char bg, bsd_ls ls) {
  bsd_drawing d;
  const auto add = [&d](std::string_view part) {
    if (d.size != 0)
      d.sgr[d.size++] = ';';
    for (const char c : part)
      d.sgr[d.size++] = c;
  };
  d.looks = look_of_pair({fg, bg}, ls);
  if (d.looks.bold)
    add("1");
  if (d.looks.underline)
    add("4");
  if (d.looks.fg >= 0) {
    const char color[] = {'3', static_cast<char>('0' + d.looks.fg)};
    add(std::string_view(color, 2));
  }
  if (d.looks.bg >= 0) {
    const char color[] = {'4', static_cast<char>('0' + d.looks.bg)};
    add(std::string_view(color, 2));
  }
  return d;
}

// What a row of the table shows of a kind.
struct kind_row {
  std::string_view value;    // as LS_COLORS gives it, or GNU ls's own
  bool gnu_own = false;      // GNU ls's own colour: LS_COLORS has no entry
  std::string_view gnu_sgr;  // what GNU ls draws the sample in; empty for plain
  bsd_drawing bsd;
  std::string_view letters;  // the pair as given
  bool differ = false;       // the two draw the kind differently
  bool same_color = false;   // one colour in front and behind
  bool mapped = false;       // the depth changed its colours
};

// The marks before a row: a column each, and one more with a depth.
std::size_t marks_width(const shown_values &values) {
  return values.before_depth.data() != nullptr ? 3 : 2;
}

void write_marks(line_writer &line, const kind_row &row, std::size_t width) {
  const char marks[] = {row.differ ? '*' : ' ', row.same_color ? '=' : ' ',
                        row.mapped ? '~' : ' '};
  line.text(std::string_view(marks, width));
}

kind_row read_kind(std::size_t slot, const shown_values &values,
                   const lscolors_reading &bsd_reading) {
  kind_row row;
  const std::string_view key = lscolors_slots[slot];
  std::string_view value;
  if (values.ls_colors_set && find_entry(values.ls_colors, key, value)) {
    row.value = value;
    std::string_view unmapped;
    row.mapped = values.before_depth.data() != nullptr &&
                 find_entry(values.before_depth, key, unmapped) && unmapped != value;
  } else {
    row.value = gnu_own_color_of(key);
    row.gnu_own = true;
  }
  const bool gnu_drawable = is_attribute_list(row.value);
  row.gnu_sgr = gnu_drawable ? row.value : std::string_view();

  const std::size_t at = 2 * slot;
  row.bsd = draw_bsd(bsd_reading.letters.letters[at], bsd_reading.letters.letters[at + 1],
                     values.ls);
  row.letters = std::string_view(bsd_reading.given + at, 2);
  row.differ = !gnu_drawable || bsd_reading.is_invalid(at) || bsd_reading.is_invalid(at + 1);
  row.same_color = row.bsd.looks.fg >= 0 && row.bsd.looks.fg == row.bsd.looks.bg;
  if (gnu_drawable) {
    sgr_losses losses;
    const color_pair pair = sgr_to_pair(row.value, values.extended, &losses);
    const pair_look gnu{color_of_letter(pair.fg), color_of_letter(pair.bg), is_ascii_upper(pair.fg),
                        is_ascii_upper(pair.bg)};
    row.differ = row.differ || !(gnu == row.bsd.looks) || losses.lost_attribute() ||
                 (losses.lost_color() && values.extended == extended_colors::ignored);
    row.same_color = row.same_color || losses.same_color;
  }
  return row;
}

// How wide a value stands in its column: GNU ls's own in brackets.
std::size_t value_size(const kind_row &row) {
  return shown_size(row.value) + (row.gnu_own ? 2 : 0);
}

// The columns of the table at a width: the words give way first, then the
// room of the longest value, which is then cut and marked.
struct table_layout {
  std::size_t words = 0;  // 0: no words column
  std::size_t value = 0;
};

// Marks, key and the two samples with their pairs: what every row needs.
constexpr std::size_t row_frame = 2 + 3 + 1 + longest_sample + 2 + 2 + 1 + longest_sample;

table_layout lay_out(const kind_row (&rows)[slot_count], std::size_t width, std::size_t marks) {
  std::size_t widest = std::string_view("LS_COLORS").size() - 3;
  for (const kind_row &row : rows)
    widest = std::max(widest, value_size(row));
  table_layout layout;
  const std::size_t frame = row_frame - 2 + marks;
  layout.value = std::min(widest, width > frame ? width - frame : 0);
  const std::size_t left = width - std::min(width, frame + layout.value);
  // The words are worth a column only where they are mostly there.
  if (left > longest_words)
    layout.words = longest_words + 1;
  else if (left >= 14)
    layout.words = left;
  return layout;
}

// The value in room columns, cut and marked with "..." where it does not
// fit, then spaces up to pad.
void write_value(line_writer &line, const kind_row &row, std::size_t room, std::size_t pad) {
  line.field(row.gnu_own ? "[" : "", row.value, row.gnu_own ? "]" : "", room, pad);
}

void write_kind_row(line_writer &line, std::size_t slot, const kind_row &row,
                    const table_layout &layout, std::size_t marks) {
  write_marks(line, row, marks);
  if (layout.words != 0)
    line.field("", kinds[slot].words, "", layout.words - 1, layout.words);
  line.text(lscolors_slots[slot]);
  line.text(" ");
  write_value(line, row, layout.value, layout.value);
  line.text(" ");
  line.colored(row.gnu_sgr, kinds[slot].sample, longest_sample + 2);
  line.text(row.letters);
  line.text(" ");
  line.colored(std::string_view(row.bsd.sgr, row.bsd.size), kinds[slot].sample);
}

// Narrower than the table: each kind on a line of its own, without words
// or columns.
void write_kind_line(line_writer &line, std::size_t slot, const kind_row &row,
                     std::size_t marks) {
  write_marks(line, row, marks);
  line.text(lscolors_slots[slot]);
  line.text(" ");
  line.colored(row.gnu_sgr, kinds[slot].sample);
  line.text(" ");
  line.text(row.letters);
  line.text(" ");
  line.colored(std::string_view(row.bsd.sgr, row.bsd.size), kinds[slot].sample);
  line.text(" ");
  write_value(line, row, line.room(), 0);
}

// Narrower still: the key and letters, the value, then the samples,
// each on lines of their own; the caller ends the last.
void write_kind_lines(line_writer &line, std::size_t slot, const kind_row &row,
                      std::size_t marks, std::size_t width) {
  write_marks(line, row, marks);
  line.text(lscolors_slots[slot]);
  line.text(" ");
  line.text(row.letters);
  line.end();
  line.text("", marks);
  write_value(line, row, line.room(), 0);
  line.end();
  const std::string_view sample = kinds[slot].sample;
  line.text("", marks);
  line.colored(row.gnu_sgr, sample);
  if (marks + 2 * sample.size() + 1 > width) {
    line.end();
    line.text("", marks);
  } else {
    line.text(" ");
  }
  line.colored(std::string_view(row.bsd.sgr, row.bsd.size), sample);
}

// macOS's dataless file: only its pair, as LS_COLORS has no key for it.
void write_dataless_row(line_writer &line, const lscolors_reading &bsd_reading,
                        const table_layout &layout, std::size_t marks, bool table) {
  constexpr std::string_view words = "dataless file", sample = "cloud";
  const bsd_drawing bsd =
      draw_bsd(bsd_reading.dataless.fg, bsd_reading.dataless.bg, bsd_ls::macos);
  line.text("", marks);
  if (table && layout.words != 0)
    line.field("", words, "", layout.words - 1, layout.words);
  line.text("", table ? 3 + layout.value + 1 + longest_sample + 2 : 0);
  line.text(std::string_view(bsd_reading.given + 2 * slot_count, 2));
  line.text(" ");
  line.colored(std::string_view(bsd.sgr, bsd.size), sample);
  if (!table) {
    line.text(" ");
    line.text(words);
  }
}

// Each other entry: its key or pattern, and its value.
template <typename Visit>
void for_other_entries(std::string_view ls_colors, Visit visit) {
  ls_colors_entry entry;
  while (next_ls_colors_entry(ls_colors, entry))
    if (slot_of_key(entry.key) < 0)
      visit(entry.key, entry.value);
}

// In columns as wide as the widest entry that fits the width; an entry
// wider than that takes a line of its own, cut.
void write_other_entries(line_writer &line, std::string_view ls_colors, std::size_t width) {
  std::size_t widest = 0;
  std::size_t count = 0;
  for_other_entries(ls_colors, [&](std::string_view key, std::string_view) {
    const std::size_t size = shown_size(key);
    if (size + 2 <= width && size > widest)
      widest = size;
    ++count;
  });
  line.text(count == 0 ? "No other LS_COLORS entries." : "Other LS_COLORS entries:");
  line.end();
  const std::size_t cell = widest + 2;
  const std::size_t per_line = (width + 2) / cell;
  std::size_t in_line = 0;
  std::size_t seen = 0;
  for_other_entries(ls_colors, [&](std::string_view key, std::string_view value) {
    ++seen;
    const std::string_view sgr = is_attribute_list(value) ? value : std::string_view();
    if (shown_size(key) + 2 > width) {
      if (in_line != 0)
        line.end();
      line.colored(sgr, key);
      line.end();
      in_line = 0;
      return;
    }
    const bool last_in_line = ++in_line == per_line || seen == count;
    line.colored(sgr, key, last_in_line ? 0 : cell);
    if (last_in_line) {
      line.end();
      in_line = 0;
    }
  });
  if (in_line != 0)
    line.end();
}

}  // namespace

int write_show(std::FILE *out, const shown_values &values, std::size_t width) {
  width = std::max(width, narrowest_line);
  line_writer line(out, width);
  if (!values.ls_colors_set) {
    line.text("LS_COLORS is not set: GNU ls uses colours of its own.");
    line.end();
  }
  if (values.refused_by_gnu_ls) {
    line.text("GNU ls refuses this LS_COLORS whole and draws no colours (see the warnings).");
    line.end();
  }
  const std::string_view bsd_title = bsd_ls_title(values.ls);
  const bool macos = values.ls == bsd_ls::macos;
  if (!values.lscolors_set) {
    line.text("LSCOLORS is not set: ");
    line.text(bsd_title);
    line.text(" uses ");
    line.text(bsd_default_lscolors);
    if (macos) {
      const char dataless[] = {macos_default_dataless.fg, macos_default_dataless.bg};
      line.text(std::string_view(dataless, 2));
    }
    line.text(".");
    line.end();
  }
  const lscolors_reading bsd_reading = read_lscolors(values.lscolors);
  kind_row rows[slot_count];
  for (std::size_t slot = 0; slot < slot_count; ++slot)
    rows[slot] = read_kind(slot, values, bsd_reading);
  const bool table = width >= narrowest_table;
  const std::size_t marks = marks_width(values);
  const table_layout layout = lay_out(rows, width, marks);
  if (table) {
    line.text(marks == 3 ? "   " : "  ");
    if (layout.words != 0)
      line.field("", "kind", "", layout.words - 1, layout.words);
    line.text("LS_COLORS", 3 + layout.value + 1 + longest_sample + 2);
    line.text("LSCOLORS in ");
    line.text(bsd_title);
    line.end();
  }
  bool any_differ = false, any_same_color = false, any_gnu_own = false, any_mapped = false;
  for (std::size_t slot = 0; slot < slot_count; ++slot) {
    if (table)
      write_kind_row(line, slot, rows[slot], layout, marks);
    else if (width >= narrowest_kind_line)
      write_kind_line(line, slot, rows[slot], marks);
    else
      write_kind_lines(line, slot, rows[slot], marks, width);
    line.end();
    any_differ = any_differ || rows[slot].differ;
    any_same_color = any_same_color || rows[slot].same_color;
    any_gnu_own = any_gnu_own || rows[slot].gnu_own;
    any_mapped = any_mapped || rows[slot].mapped;
  }
  if (macos) {
    write_dataless_row(line, bsd_reading, layout, marks, table);
    line.end();
  }
  if (any_differ) {
    line.text("* where GNU ls and ");
    line.text(bsd_title);
    line.text(" draw the kind differently");
    line.end();
  }
  if (any_same_color) {
    line.text("= where names are drawn in one colour in front and behind, which nobody can read");
    line.end();
  }
  if (any_mapped) {
    line.text(values.for_background
                  ? "~ where the colours changed to read on the terminal's background"
                  : "~ where the depth changed the colours to those the terminal shows");
    line.end();
  }
  if (any_gnu_own) {
    line.text("[ ] GNU ls's own colours, for a kind that LS_COLORS gives no entry");
    line.end();
  }
  if (macos) {
    line.text("A dataless file has no LS_COLORS key: GNU ls draws it as a plain file.");
    line.end();
  }
  line.end();
  write_other_entries(line, values.ls_colors_set ? values.ls_colors : std::string_view(), width);
  return finish_output(out);
}

}  // namespace colors
