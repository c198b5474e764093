// The sample database, examples/colors.db, as colorenv -p prints it.
#ifndef COLORS_SAMPLE_DATABASE_H
#define COLORS_SAMPLE_DATABASE_H

#include <string_view>

namespace colors {

std::string_view sample_database();

}  // namespace colors

#endif
