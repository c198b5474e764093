// --check's notes of what the readers besides GNU ls draw otherwise: once
// for each kind of difference, at the first line that shows it.
#ifndef COLORS_READER_NOTES_H
#define COLORS_READER_NOTES_H

#include "colorenv/check_list.h"
#include "colorenv/colordb.h"
#include "colorenv/key_lines.h"
#include "colorenv/readers.h"

namespace colors {

class reader_notes {
 public:
  // given is the value as the database gives it, where e's is what a
  // depth (named depth) writes of it; else empty.
  void entry(const db_entry &e, check_list &list, std::string_view given = {},
             std::string_view depth = {});
  // What the whole database shows, once every line is read.
  void finish(const key_lines &keys, check_list &list);

 private:
  void note(reader_difference kind, const db_entry &e, check_list &list,
            std::string_view given = {}, std::string_view depth = {});
  void note_normal_without_file(check_list &list) const;
  static void note_permission_kinds(const key_lines &keys, check_list &list);
  static void note_char_devices(const key_lines &keys, check_list &list);

  bool noted_[reader_difference_count] = {};
  unsigned long long normal_line_ = 0;  // the last NORMAL that draws something
  bool file_set_ = false;
};

// 0, 00 or nothing: the default colours.
bool draws_nothing(std::string_view value);

}  // namespace colors

#endif
