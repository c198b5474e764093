// Writing a value back as a colour database.
#include "colorconv/database.h"

#include <algorithm>
#include <cerrno>

#include "colorconv/convert.h"
#include "common/cli.h"
#include "common/keywords.h"
#include "common/ls_colors.h"
#include "common/text.h"

namespace colors {
namespace {

bool has_white_space(std::string_view text) {
  return std::any_of(text.begin(), text.end(), is_space);
}

// Why no database line gives this entry, or null when one does; the line's
// first word is then name.
const char *why_left_out(std::string_view key, std::string_view value, std::string_view &name) {
  if (has_white_space(key))
    return "a database line cannot hold white space";
  const db_keyword *row = nullptr;
  if (!key.empty() && key[0] == '*') {
    // *.tar is the extension .tar; any other pattern stands as it is.
    name = key.size() > 1 && key[1] == '.' ? std::string_view(key.data() + 1, key.size() - 1)
                                           : key;
    if (bad_escape(key) != std::string_view::npos)
      return "GNU ls cannot read the escapes in its name";
  } else {
    row = keyword_for_key(key);
    if (row == nullptr)
      return "no keyword writes its key";
    name = row->keyword;
  }
  if (name[0] == '#')
    return "a name that begins with '#' is a comment";
  const value_rule rule = row != nullptr ? row->rule : value_rule::attributes;
  if (rule == value_rule::code)
    return bad_escape(value) == std::string_view::npos
               ? nullptr
               : "GNU ls cannot read the escapes in its value";
  if (!is_attribute_list(value) && !(rule == value_rule::link && value == "target"))
    return "its value is not an attribute list";
  return nullptr;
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
    if (!entry.has_equals) {
      listener.left_out(listener.context, entry.text, "it is not key=value");
      continue;
    }
    std::string_view name;
    if (const char *why = why_left_out(entry.key, entry.value, name)) {
      listener.left_out(listener.context, entry.text, why);
      continue;
    }
    write_line(out, name, entry.value);
  }
  return finish_output(out);
}

int write_lscolors_database(std::FILE *out, const lscolors_text &letters) {
  errno = 0;
  std::fputs("# A colour database made by colorconv from an LSCOLORS value; colorenv FILE\n"
             "# prints the commands that set it again.\n",
             out);
  const ls_colors_entries entries = lscolors_to_ls_colors(letters);
  std::string_view text = entries.view();
  ls_colors_entry entry;
  // One entry a position, in their order.
  for (std::size_t slot = 0; next_ls_colors_entry(text, entry); ++slot)
    if (letters.letters[2 * slot] != 'x' || letters.letters[2 * slot + 1] != 'x')
      write_line(out, keyword_for_key(entry.key)->keyword, entry.value);
  return finish_output(out);
}

}  // namespace colors
