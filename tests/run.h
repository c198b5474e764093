// Runs the built programs (and shells around them) the way a user does, and
// captures what they print and how they end.
#ifndef COLORS_TESTS_RUN_H
#define COLORS_TESTS_RUN_H

#include <string>
#include <vector>

namespace testing_support {

struct outcome {
  std::string out;
  std::string err;
  int status;  // the exit status, or 128 plus the number of a fatal signal
  long max_rss_kib = 0;  // the peak resident size of the process
};

struct run_options {
  std::string input;              // standard input
  std::string stdout_path;        // send standard output here instead
  bool close_stdout = false;      // start with standard output closed
  const char *argv0 = nullptr;    // the name to invoke the program under
  bool wrap = true;               // under COLORS_TEST_WRAPPER, unless argv0 is set
  // Standard input is a non-blocking pipe, and the input comes only after
  // the program has started waiting for it.
  bool late_nonblocking_input = false;
};

outcome run(const std::string &path, const std::vector<std::string> &args,
            const run_options &options = {});

// Options for a program that is not under test, such as a shell around one.
inline run_options unwrapped() {
  run_options options;
  options.wrap = false;
  return options;
}

// The programs under test: this build's, or those in COLORS_TEST_BIN.
std::string colorconv_path();
std::string colorenv_path();

// A fresh directory for one test, removed by its destructor.
class scratch_dir {
 public:
  scratch_dir();
  ~scratch_dir();
  scratch_dir(const scratch_dir &) = delete;
  scratch_dir &operator=(const scratch_dir &) = delete;
  const std::string &path() const { return path_; }
  std::string write(const std::string &name, const std::string &content) const;

 private:
  std::string path_;
};

bool have_program(const std::string &name);

// Whether a client that is not at hand fails the test
// (COLORS_REQUIRE_CLIENTS), where it would else be skipped.
bool require_clients();

// A file's whole text, or nothing where it cannot be read.
std::string file_text(const std::string &path);
// A file of the project's sources, by its path under the top folder.
std::string source_file(const std::string &path);

// The last component of a path.
std::string base_name_of(const std::string &path);

// The C library's text for an error number, as the programs print it.
std::string error_text(int error);

// Single-quotes a word for sh.
std::string sh_quote(const std::string &word);

}  // namespace testing_support

// Skips the test where a program it drives is not installed, or fails it
// where the clients are required.
#define NEED_PROGRAM(name)                                            \
  do {                                                                \
    if (!testing_support::have_program(name)) {                       \
      if (testing_support::require_clients())                         \
        FAIL() << (name) << " is not installed";                      \
      GTEST_SKIP() << (name) << " is not installed";                  \
    }                                                                 \
  } while (0)

#endif
