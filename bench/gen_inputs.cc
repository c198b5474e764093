// Generates the benchmark's inputs from a fixed seed: colour databases
// shaped like real ones and LS_COLORS lines of many entries.
//   gen_inputs db LINES SEED       a database on standard output
//   gen_inputs keywords LINES SEED the same of keyword lines alone, so
//              that each keyword is set again and again
//   gen_inputs one_shape LINES     extensions that differ only in their
//              middle digits (.e00000 38;5;0, .e00001 38;5;1, ...)
//   gen_inputs ls_colors ENTRIES SEED [EVERY]   one LS_COLORS line, every
//              EVERY-th entry (20 unless given) for one of the eleven keys
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::uint64_t state;

std::uint32_t next_random() {  // xorshift64*, the same on every platform
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return static_cast<std::uint32_t>((state * 2685821657736338717ULL) >> 32);
}

std::uint32_t below(std::uint32_t n) { return next_random() % n; }

const char *const keywords[] = {"NORMAL", "FILE", "DIR", "LINK", "FIFO", "SOCK",
                                "BLK", "CHR", "EXEC", "SETUID", "SETGID",
                                "OTHER_WRITABLE", "STICKY", "ORPHAN", "MISSING"};

std::string word(std::size_t length) {
  std::string w;
  for (std::size_t i = 0; i < length; ++i)
    w += static_cast<char>('a' + below(26));
  return w;
}

std::string attributes() {
  static const char *const styles[] = {"00", "01", "04", "01;04"};
  std::string a = styles[below(4)];
  a += ";3" + std::to_string(below(8));
  if (below(3) == 0)
    a += ";4" + std::to_string(below(8));
  return a;
}

// One line of 20 to 25 bytes with its line end, of the kind the roll picks:
// 5% comments, 20% keywords, 35% extensions, 40% patterns with comments.
// No expression draws twice, as compilers order the operands differently.
std::string db_line(bool keywords_only = false) {
  const std::uint32_t roll = keywords_only ? 5 + below(20) : below(100);
  std::string line;
  if (roll < 5) {
    line = "# " + word(18 + below(4));
  } else if (roll < 25) {
    line = keywords[below(sizeof keywords / sizeof *keywords)];
    line += ' ' + attributes();
  } else if (roll < 60) {
    line = "." + word(3 + below(4));
    line += ' ' + attributes();
  } else {
    line = "*" + word(2 + below(3));
    line += ' ' + attributes() + " #";
  }
  std::size_t target = 19 + below(6);  // then the line end
  if (line.size() < target)
    line.append(target - line.size(), line[0] == '*' || line[0] == '#' ? 'c' : ' ');
  return line + '\n';
}

}  // namespace

int main(int argc, char *argv[]) {
  if (argc < 3 || argc > 5)
    return 64;
  const long every = argc == 5 ? std::strtol(argv[4], nullptr, 10) : 20;
  const long count = std::strtol(argv[2], nullptr, 10);
  state = (argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 0) | 1;
  std::string out;
  if (std::strcmp(argv[1], "db") == 0 || std::strcmp(argv[1], "keywords") == 0) {
    for (long i = 0; i < count; ++i)
      out += db_line(argv[1][0] == 'k');
  } else if (std::strcmp(argv[1], "one_shape") == 0) {
    char line[32];
    for (long i = 0; i < count; ++i) {
      std::snprintf(line, sizeof line, ".e%05ld 38;5;%ld\n", i, i % 256);
      out += line;
    }
  } else {
    for (long i = 0; i < count; ++i) {
      if (every > 0 && i % every == 0)
        out += std::string("di=ln=so=pi=ex=bd=cd=su=sg=tw=ow=").substr(3 * below(11), 3);
      else
        out += "*." + word(2 + below(4)) + '=';
      out += attributes() + ':';
    }
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
