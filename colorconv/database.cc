// Writing a value back as a colour database.
#include "database.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "convert.h"
#include "keywords.h"

namespace colors {
namespace {

bool has_white_space(std::string_view text) {
  return std::any_of(text.begin(), text.end(), is_space);
}

// Why no database line gives this entry, or null when one does; the line's
// first word is then name.
const char *why_left_out(std::string_view key, std::string_view value, std::string_view &name) {
  if (has_white_space(key) || has_white_space(value))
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
  while (!ls_colors.empty()) {
    const std::size_t colon = ls_colors.find(':');
    const std::size_t size = colon == std::string_view::npos ? ls_colors.size() : colon;
    const std::string_view entry(ls_colors.data(), size);
    ls_colors.remove_prefix(colon == std::string_view::npos ? size : size + 1);
    if (entry.empty())
      continue;
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      listener.left_out(listener.context, entry, "it is not key=value");
      continue;
    }
    const std::string_view key(entry.data(), equals);
    const std::string_view value(entry.data() + equals + 1, entry.size() - equals - 1);
    std::string_view name;
    if (const char *why = why_left_out(key, value, name)) {
      listener.left_out(listener.context, entry, why);
      continue;
    }
    write_line(out, name, value);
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
  for (std::size_t slot = 0; slot < slot_count; ++slot) {
    const std::size_t colon = text.find(':');
    const std::string_view entry(text.data(), colon);
    text.remove_prefix(colon + 1);
    if (letters.letters[2 * slot] == 'x' && letters.letters[2 * slot + 1] == 'x')
      continue;
    write_line(out, keyword_for_key(lscolors_slots[slot])->keyword,
               std::string_view(entry.data() + 3, entry.size() - 3));
  }
  return finish_output(out);
}

}  // namespace colors
