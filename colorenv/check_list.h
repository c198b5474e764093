// The list that --check writes: one line a finding, FILE:LINE: severity:
// what, in the form that editors and CI logs understand. Findings are held
// and written in line order, those of the whole file last; every one of
// them, unless the file is mostly no colour database, when a flood of them
// is cut short.
#ifndef COLORS_CHECK_LIST_H
#define COLORS_CHECK_LIST_H

#include <cstddef>
#include <cstdio>

namespace colors {

// A warning says that the database may not do what was meant, and makes
// --check's status 1; a note tells what some reader makes of it.
enum class severity : unsigned char { warning, note };

class check_list {
 public:
  check_list(const char *file, std::FILE *to);
  check_list(const check_list &) = delete;
  check_list &operator=(const check_list &) = delete;
  ~check_list();

  // Begins a finding at a line, for the caller to finish on out with a
  // line end.
  void start(unsigned long long line, severity level);
  // Begins a finding of the whole file.
  void start_whole(severity level);
  // What follows is found once every line is read, and is held whatever
  // the findings hold already.
  void lines_read() { lines_read_ = true; }

  // Writes the findings out in line order: all of them, or for a file
  // that is no colour database the first of them and a count of the rest.
  // false when memory ran out on the way.
  bool finish(bool flood);

  const char *file;
  std::FILE *out;  // where a finding goes on, held until finish
  bool warned = false;

 private:
  struct finding {
    unsigned long long line;
    std::size_t sequence;
    std::size_t offset;  // in the held text
  };
  void begin(unsigned long long line, severity level);

  // The most that the findings of the lines hold; past it they are
  // counted, not held, as a file of a million lines may give a million.
  static constexpr std::size_t held_most = std::size_t{32} << 20;

  std::FILE *to_;
  std::FILE *held_ = nullptr;
  std::FILE *sink_ = nullptr;  // for the findings not held
  std::size_t dropped_ = 0;
  bool lines_read_ = false;
  char *held_text_ = nullptr;
  std::size_t held_size_ = 0;
  finding *findings_ = nullptr;
  std::size_t count_ = 0;
  std::size_t capacity_ = 0;
  bool failed_ = false;
};

}  // namespace colors

#endif
