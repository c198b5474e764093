// The findings of --check, held to be written in line order.
#include "colorenv/check_list.h"

#include <climits>
#include <cstdlib>
#include <string_view>

#include "common/cli.h"

namespace colors {
namespace {

// Collects findings in a memory stream and writes them out sorted by line. begin records where
// each finding's text starts, and the caller then writes the rest of it to out, so a finding has
// to be complete before the next one is started. finish cuts the text at the recorded offsets. The
// largest line number stands for the whole file, which sorts such findings last.
constexpr unsigned long long whole_file = ULLONG_MAX;

}  // namespace

check_list::check_list(const char *file_name, std::FILE *to) : file(file_name), to_(to) {
  held_ = ::open_memstream(&held_text_, &held_size_);
  failed_ = held_ == nullptr;
  // Memory ran out before anything was held: the findings go straight out,
  // in the order they are found.
  out = held_ != nullptr ? held_ : to;
}

// The stream is closed before its buffer is freed, because fclose may still write to that buffer.
check_list::~check_list() {
  if (held_ != nullptr)
    std::fclose(held_);
  if (sink_ != nullptr)
    std::fclose(sink_);
  std::free(held_text_);
  std::free(findings_);
}

// warned is set before anything can be dropped, so a warning that is not shown still counts.
void check_list::begin(unsigned long long line, severity level) {
  warned = warned || level == severity::warning;
  if (held_ == nullptr)
    return;
  out = held_;
  // The limit is tested only between findings, so the last one held may run past it. Text over the
  // limit goes to the sink, and out is set back to held_ on the next call. If the sink cannot be
  // opened, the finding is held all the same.
  if (!lines_read_ && std::ftell(held_) > static_cast<long>(held_most)) {
    if (sink_ == nullptr)
      sink_ = std::fopen("/dev/null", "w");
    if (sink_ != nullptr) {
      out = sink_;
      ++dropped_;
      return;
    }
  }
  if (count_ == capacity_) {
    const std::size_t more = capacity_ == 0 ? 64 : 2 * capacity_;
    void *grown = std::realloc(findings_, more * sizeof *findings_);
    // The old array stays valid when realloc fails. The finding then has no record, its text falls
    // to the one recorded before it, and finish returns false.
    if (grown == nullptr) {
      failed_ = true;
    } else {
      findings_ = static_cast<finding *>(grown);
      capacity_ = more;
    }
  }
  if (count_ < capacity_) {
    const long offset = std::ftell(out);
    findings_[count_] = {line, count_, offset < 0 ? 0 : static_cast<std::size_t>(offset)};
    ++count_;
  }
}

void check_list::start(unsigned long long line, severity level) {
  begin(line, level);
  std::fprintf(out, "%s:%llu: %s: ", file, line, level == severity::warning ? "warning" : "note");
}

void check_list::start_whole(severity level) {
  begin(whole_file, level);
  std::fprintf(out, "%s: %s: ", file, level == severity::warning ? "warning" : "note");
}

bool check_list::finish(bool flood) {
  if (held_ == nullptr)
    return !failed_;
  // held_text_ and held_size_ are up to date only after a flush.
  if (std::fflush(held_) != 0)
    return false;
  // The end of each finding is where the next one written begins.
  std::size_t *ends = static_cast<std::size_t *>(std::malloc((count_ + 1) * sizeof(std::size_t)));
  if (ends == nullptr)
    return false;
  // This must come before the sort, while neighbours in the array are still neighbours in the
  // text: offsets 0, 40 and 90 in 120 bytes give the ends 40, 90 and 120. Each finding later looks
  // up its end by its sequence.
  for (std::size_t i = 0; i < count_; ++i)
    ends[i] = i + 1 < count_ ? findings_[i + 1].offset : held_size_;
  // qsort need not keep equal elements in order, so sequence keeps the findings of one line as
  // they were found.
  std::qsort(findings_, count_, sizeof *findings_, [](const void *a, const void *b) {
    const finding &x = *static_cast<const finding *>(a);
    const finding &y = *static_cast<const finding *>(b);
    if (x.line != y.line)
      return x.line < y.line ? -1 : 1;
    return x.sequence < y.sequence ? -1 : x.sequence > y.sequence ? 1 : 0;
  });
  message_limit limit;
  for (std::size_t i = 0; i < count_; ++i) {
    const finding &f = findings_[i];
    if (flood && !limit.admit())
      continue;
    write_text(to_, std::string_view(held_text_ + f.offset, ends[f.sequence] - f.offset));
  }
  std::free(ends);
  if (limit.held_back != 0)
    std::fprintf(to_, "%s: %zu more warnings and notes not shown\n", file, limit.held_back);
  if (dropped_ != 0)
    std::fprintf(to_, "%s: %zu more warnings and notes of its lines not shown: --check holds "
                 "%zu MiB of them at most\n", file, dropped_, held_most >> 20);
  return !failed_;
}

}  // namespace colors
