// The readers that --check speaks of, as colorenv(1) lists them.
#include <gtest/gtest.h>

#include <string>

#include "colorenv/readers.h"
#include "tests/run.h"

namespace {

// colorenv(1) lists the readers --check speaks of, with the versions its
// notes were measured on, as the source does.
TEST(Readers, ThePageListsTheReadersOfTheSource) {
  const std::string text = testing_support::source_file("colorenv/colorenv.1");
  for (const colors::reader_version &reader : colors::measured_readers)
    EXPECT_NE(text.find("\n.It " + std::string(reader.name.view()) + " Ta " +
                        std::string(reader.version.view()) + "\n"),
              std::string::npos)
        << reader.name.view();
}

}  // namespace
