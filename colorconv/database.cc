// Writing a value back as a colour database.
#include "colorconv/database.h"

#include <algorithm>
#include <cerrno>

#include "colorconv/convert.h"
#include "colorconv/unreadable.h"
#include "common/cli.h"
#include "common/keywords.h"
#include "common/value_rules.h"
#include "common/ls_colors.h"
#include "common/text.h"

namespace colors {
namespace {

bool has_white_space(std::string_view text) {
  return std::any_of(text.begin(), text.end(), is_space);
}

// Why no database line gives this entry, or no fault when one does; the
// line's first word is then name.
entry_fault why_left_out(const ls_colors_entry &entry, std::string_view &name) {
  const std::string_view key = entry.key;
  if (!entry.has_equals)
    return fault_of_entry(entry);
  if (has_white_space(key))
    return {"a database line cannot hold white space", {}, true};
  if (!key.empty() && key[0] == '*') {
    // *.tar is the extension .tar; any other pattern stands as it is.
    name = key.size() > 1 && key[1] == '.' ? std::string_view(key.data() + 1, key.size() - 1)
                                           : key;
    if (bad_escape(key) != std::string_view::npos)
      return {"GNU ls cannot read the escapes in its name", {}, true};
  } else {
    const db_keyword *row = keyword_for_key(key);
    if (row == nullptr) {
      // GNU ls refuses such an entry, and no keyword writes it.
      entry_fault refused = refusal_of_entry(entry);
      refused.leaves_out = true;
      return refused;
    }
    name = row->keyword;
  }
  if (name[0] == '#')
    return {"a name that begins with '#' is a comment", {}, true};
  const entry_fault fault = fault_of_entry(entry);
  return fault.leaves_out ? fault : entry_fault{};
}

void write_line(std::FILE *out, std::string_view name, std::string_view value) {
  write_text(out, name);
  if (!value.empty()) {
    std::fputc(' ', out);
    write_text(out, value);
  }
  std::fputc('\n', out);
}

}  // namespace

int write_ls_colors_database(std::FILE *out, std::string_view ls_colors,
                             const left_out_listener &listener) {
  errno = 0;
  std::fputs("# A colour database made by colorconv from an LS_COLORS value; colorenv FILE\n"
             "# prints the commands that set it again.\n",
             out);
  ls_colors_entry entry;
  while (next_ls_colors_entry(ls_colors, entry)) {
    std::string_view name;
    const entry_fault why = why_left_out(entry, name);
    if (why.format != nullptr)
      listener.left_out(listener.context, entry.text, why);
    else
      write_line(out, name, entry.value);
  }
  return finish_output(out);
}

int write_lscolors_database(std::FILE *out, const lscolors_text &letters, bsd_ls ls) {
  errno = 0;
  std::fputs("# A colour database made by colorconv from an LSCOLORS value; colorenv FILE\n"
             "# prints the commands that set it again.\n",
             out);
  const ls_colors_entries entries = lscolors_to_ls_colors(letters, ls);
  std::string_view text = entries.view();
  ls_colors_entry entry;
  // One entry a position, in their order; STICKY has the directory's.
  while (next_ls_colors_entry(text, entry)) {
    const int slot = slot_of_key(entry.key);
    const std::size_t at = 2 * static_cast<std::size_t>(slot >= 0 ? slot : 0);
    if (letters.letters[at] != 'x' || letters.letters[at + 1] != 'x')
      write_line(out, keyword_for_key(entry.key)->keyword, entry.value);
  }
  return finish_output(out);
}

}  // namespace colors
