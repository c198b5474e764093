// The colour database reader and its keyword table.
#include "colors.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace colors {

constexpr db_keyword db_keywords[db_keyword_count] = {
    {"NORMAL", "no", no_position},
    {"NORM", "no", no_position},
    {"FILE", "fi", no_position},
    {"RESET", "rs", no_position},
    {"DIR", "di", 0},
    {"LNK", "ln", 1},
    {"LINK", "ln", 1},
    {"SYMLINK", "ln", 1},
    {"ORPHAN", "or", no_position},
    {"MISSING", "mi", no_position},
    {"FIFO", "pi", 3},
    {"PIPE", "pi", 3},
    {"SOCK", "so", 2},
    {"BLK", "bd", 5},
    {"BLOCK", "bd", 5},
    {"CHR", "cd", 6},
    {"CHAR", "cd", 6},
    {"DOOR", "do", no_position},
    {"EXEC", "ex", 4},
    {"LEFT", "lc", no_position},
    {"LEFTCODE", "lc", no_position},
    {"RIGHT", "rc", no_position},
    {"RIGHTCODE", "rc", no_position},
    {"END", "ec", no_position},
    {"ENDCODE", "ec", no_position},
    {"SUID", "su", 7},
    {"SETUID", "su", 7},
    {"SGID", "sg", 8},
    {"SETGID", "sg", 8},
    {"STICKY", "st", no_position},
    {"OTHER_WRITABLE", "ow", 10},
    {"OWR", "ow", 10},
    {"STICKY_OTHER_WRITABLE", "tw", 9},
    {"OWT", "tw", 9},
    {"CAPABILITY", "ca", no_position},
    {"MULTIHARDLINK", "mh", no_position},
    {"CLRTOEOL", "cl", no_position},
};

namespace {

// The rows of db_keywords by the first letter of their keyword.
struct keyword_index {
  unsigned char count[26];
  unsigned char rows[26][8];
};

constexpr keyword_index index_keywords() {
  keyword_index index{};
  for (std::size_t row = 0; row < db_keyword_count; ++row) {
    const std::size_t letter = static_cast<std::size_t>(db_keywords[row].keyword[0] - 'A');
    index.rows[letter][index.count[letter]++] = static_cast<unsigned char>(row);
  }
  return index;
}

constexpr keyword_index keywords_by_letter = index_keywords();

constexpr bool codes_have_two_letters(std::size_t row = 0) {
  return row == db_keyword_count ||
         (db_keywords[row].code.size() == 2 && codes_have_two_letters(row + 1));
}
static_assert(codes_have_two_letters(), "append_code_entry copies two bytes");

// Keywords are all different, so the exact match is the first in table order.
const db_keyword *find_keyword(std::string_view name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'Z')
    return nullptr;
  const std::size_t letter = static_cast<std::size_t>(name[0] - 'A');
  for (std::size_t i = 0; i < keywords_by_letter.count[letter]; ++i) {
    const db_keyword &row = db_keywords[keywords_by_letter.rows[letter][i]];
    if (row.keyword == name)
      return &row;
  }
  return nullptr;
}

enum : unsigned char { word_byte, white_byte, line_end_byte, nul_byte };

constexpr auto byte_classes = [] {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c)
    classes[static_cast<std::size_t>(c)] =
        c == 0 ? nul_byte
        : c == '\n' ? line_end_byte
        : is_space(static_cast<char>(c)) ? white_byte
                                         : word_byte;
  return classes;
}();

inline unsigned char byte_class(char c) {
  return byte_classes[static_cast<unsigned char>(c)];
}

const char *skip_white(const char *p) {
  while (byte_class(*p) == white_byte)
    ++p;
  return p;
}

// The first white space, line end or NUL at or after p. Reads eight bytes at
// a time, and so up to seven bytes past the line end, inside the padding.
const char *word_end(const char *p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && \
    defined(__GNUC__)
  for (;;) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    // The lowest flagged byte is the first one of 0x20 or below.
    const std::uint64_t low = (bytes - 0x2121212121212121ULL) & ~bytes &
                              0x8080808080808080ULL;
    if (low == 0) {
      p += 8;
      continue;
    }
    p += __builtin_ctzll(low) >> 3;
    if (byte_class(*p) != word_byte)
      return p;
    ++p;  // a control character inside the word
  }
#else
  while (byte_class(*p) == word_byte)
    ++p;
  return p;
#endif
}

// The start of the line after the one that p is in. Reads eight bytes at a
// time, like word_end.
const char *next_line(const char *p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && \
    defined(__GNUC__)
  for (;;) {
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    bytes ^= 0x0a0a0a0a0a0a0a0aULL;  // line feeds become zero bytes
    const std::uint64_t zero = (bytes - 0x0101010101010101ULL) & ~bytes &
                               0x8080808080808080ULL;
    if (zero != 0)
      return p + (__builtin_ctzll(zero) >> 3) + 1;
    p += 8;
  }
#else
  while (*p != '\n')
    ++p;
  return p + 1;
#endif
}

// Only the last value given for an LSCOLORS position counts, so each is
// decoded once, at the end, from where it lies in the LS_COLORS text.
struct last_values {
  bool given[slot_count] = {};
  std::size_t offset[slot_count] = {};
  std::size_t size[slot_count] = {};
};

// Adds whole lines, each ended by a line feed, with line_padding readable
// bytes after the last one.
void add_db_lines(color_db &db, last_values &last, std::string_view lines) {
  const char *p = lines.data();
  const char *const end = p + lines.size();
  while (p != end) {
    const char kind = *p;
    if (kind == '\n') {
      ++p;
      continue;
    }
    if (kind == '#' || kind == '\0') {
      p = next_line(p);
      continue;
    }
    const char *const name_begin = byte_class(kind) == word_byte ? p : skip_white(p);
    const char *q = word_end(name_begin);
    const std::string_view name(name_begin, static_cast<std::size_t>(q - name_begin));
    // A NUL ends the line's content, so that none ever reaches the output.
    const char *const value_begin = byte_class(*q) == white_byte ? skip_white(q + 1) : q;
    q = byte_class(*value_begin) == word_byte ? word_end(value_begin) : value_begin;
    const std::string_view value(value_begin, static_cast<std::size_t>(q - value_begin));
    p = *q == '\n' ? q + 1 : next_line(q);

    if (kind == '*' || kind == '.') {
      // An extension is the pattern of names that end in it.
      db.ls_colors.append_entry(kind == '.', name, value);
    } else if (const db_keyword *row = find_keyword(name)) {
      if (row->position != no_position) {
        const auto position = static_cast<std::size_t>(row->position);
        last.given[position] = true;
        last.offset[position] = db.ls_colors.view().size() + 3;  // after "xx="
        last.size[position] = value.size();
      }
      db.ls_colors.append_code_entry(row->code, value);
    }
  }
}

void decode_last_values(color_db &db, const last_values &last) {
  if (db.ls_colors.failed())
    return;
  const std::string_view text = db.ls_colors.view();
  for (std::size_t position = 0; position < slot_count; ++position)
    if (last.given[position])
      set_pair(db.lscolors, position,
               sgr_to_pair(text.substr(last.offset[position], last.size[position])));
}

}  // namespace

int read_color_db(int fd, color_db &db) {
  line_reader reader(fd);
  last_values last;
  std::string_view lines;
  while (reader.next_lines(lines))
    add_db_lines(db, last, lines);
  if (reader.error() != 0)
    return reader.error();
  if (db.ls_colors.failed())
    return ENOMEM;
  decode_last_values(db, last);
  return 0;
}

color_db parse_color_db(std::string_view text) {
  std::string lines(text);
  if (!lines.empty() && lines.back() != '\n')
    lines += '\n';
  const std::size_t size = lines.size();
  lines.append(line_padding, '\0');
  color_db db;
  last_values last;
  add_db_lines(db, last, std::string_view(lines.data(), size));
  decode_last_values(db, last);
  return db;
}

}  // namespace colors
