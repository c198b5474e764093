// The database reader on any file: well-formed results that GNU ls reads
// without a warning, the same whether
// read from memory or from a descriptor, an LSCOLORS text that agrees
// with its LS_COLORS text when no word holds ':', and only the last entry
// of each key once the repeated ones are dropped.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

#include "colorenv/last_entries.h"
#include "common/ls_colors.h"
#include "fuzz/properties.h"

namespace {

void read_through_descriptor(std::string_view text, colors::color_db &db) {
  const int fd = ::memfd_create("db", 0);
  fuzz::require(fd >= 0, "memfd_create works");
  fuzz::require(::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()),
                "the input is written");
  ::lseek(fd, 0, SEEK_SET);
  fuzz::require(colors::read_color_db(fd, db) == 0, "a file reads without error");
  ::close(fd);
}

std::string_view key_of(std::string_view entry) {
  const std::size_t equals = entry.find('=');
  return equals == std::string_view::npos ? entry : std::string_view(entry.data(), equals);
}

void require_last_of_each_key(colors::text_buffer &ls_colors) {
  const std::string before(ls_colors.view());
  std::vector<std::string_view> entries;
  std::unordered_map<std::string_view, std::size_t> last;
  std::string_view rest = before, text;
  while (colors::next_entry_text(rest, text)) {
    last[key_of(text)] = entries.size();
    entries.push_back(text);
  }
  std::string expected;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (last[key_of(entries[i])] == i)
      expected.append(entries[i]).push_back(':');
  const bool repeated = last.size() != entries.size();
  fuzz::require(colors::keep_last_of_each_key(ls_colors), "memory suffices");
  fuzz::require(ls_colors.view() == (repeated ? expected : before),
                "only the last entry of each key is left, and a text with none repeated as it was");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  colors::color_db db;
  fuzz::require(colors::parse_color_db(text, db) == 0, "memory reads without error");
  fuzz::require_ls_colors(db.ls_colors.view());
  fuzz::require_readable_by_gnu_ls(db.ls_colors.view());
  fuzz::require_lscolors(db.lscolors.view());

  colors::color_db from_fd;
  read_through_descriptor(text, from_fd);
  fuzz::require(from_fd.ls_colors.view() == db.ls_colors.view() &&
                    from_fd.lscolors.view() == db.lscolors.view(),
                "a descriptor reads as memory does");

  // The same file with every ':' made a ';', so that no word holds one.
  std::string no_colons(text);
  std::replace(no_colons.begin(), no_colons.end(), ':', ';');
  colors::color_db plain;
  fuzz::require(colors::parse_color_db(no_colons, plain) == 0, "memory reads without error");
  fuzz::require(colors::ls_colors_to_lscolors(plain.ls_colors.view()).view() ==
                    plain.lscolors.view(),
                "both programs agree on a database");
  colors::color_db nearest;
  const auto mode = colors::extended_colors::nearest;
  fuzz::require(colors::parse_color_db(no_colons, nearest, mode) == 0,
                "memory reads without error");
  fuzz::require(colors::ls_colors_to_lscolors(nearest.ls_colors.view(), mode).view() ==
                    nearest.lscolors.view(),
                "both programs agree on a database with -n");
  require_last_of_each_key(db.ls_colors);
  return 0;
}
