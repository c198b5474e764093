// --check --background: the entries whose colours do not read on the
// terminal's background, or on their own, by WCAG 2's contrast ratio.
#ifndef COLORS_CONTRAST_NOTES_H
#define COLORS_CONTRAST_NOTES_H

#include <cstddef>

#include "colorenv/check_list.h"
#include "colorenv/colordb.h"
#include "common/background.h"

namespace colors {

class contrast_notes {
 public:
  explicit contrast_notes(const background &bg) : bg_(bg) {}

  // value is the entry's as the depth asked for writes it.
  void entry(const db_entry &e, std::string_view value, check_list &list);
  // The one line that sums them up.
  void finish(check_list &list) const;

 private:
  background bg_;
  std::size_t below_ = 0;
  std::size_t entries_ = 0;
};

}  // namespace colors

#endif
