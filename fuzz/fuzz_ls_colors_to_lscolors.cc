// ls_colors_to_lscolors on any text: 22 designators, which convert back to
// an LS_COLORS text that gives the same 22 again.
#include <string>

#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  const colors::lscolors_text lscolors = colors::ls_colors_to_lscolors(fuzz::as_text(data, size));
  fuzz::require_lscolors(lscolors.view());
  fuzz::require(colors::ls_colors_to_lscolors(colors::lscolors_to_ls_colors(lscolors).view())
                        .view() == lscolors.view(),
                "a converted result survives the round trip");
  return 0;
}
