/*
 * Starts a program in a child process, normally with its standard streams bound to files in a
 * scratch directory, waits for it, and returns its output, exit status and peak memory. run holds
 * one scratch_dir for its whole length, so the captured text is read back before the destructor
 * removes the files. The other functions prepare what run and the tests need: program paths, files
 * on disk, words quoted for sh, and expected error texts.
 */
#include "tests/run.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

std::string slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Words split at whitespace with no quoting, so "tool -q" gives two words and no word can hold a
// space. Unset or blank gives none, and run then starts the program directly.
std::vector<std::string> wrapper_words() {
  std::vector<std::string> words;
  const char *wrapper = std::getenv("COLORS_TEST_WRAPPER");
  std::istringstream in(wrapper ? wrapper : "");
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// Runs in the forked child, so failure ends in _exit, which skips the exit handlers and stdio
// buffers copied from the test process. run then reports status 126.
void redirect(const std::string &path, int flags, int target) {
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0 || ::dup2(fd, target) < 0)
    ::_exit(126);
  ::close(fd);
}

}  // namespace

outcome run(const std::string &path, const std::vector<std::string> &args,
            const run_options &options) {
  scratch_dir io;
  const std::string in = io.write("in", options.input);
  const std::string out =
      options.stdout_path.empty() ? io.path() + "/out" : options.stdout_path;
  const std::string err = io.path() + "/err";

  std::vector<std::string> words =
      options.wrap && !options.argv0 ? wrapper_words() : std::vector<std::string>{};
  const bool wrapped = !words.empty();
  // With the wrapper "tool -q", path /b/p and argument x, argv is tool, -q, /b/p, x and the
  // program started is tool.
  words.push_back(options.argv0 ? options.argv0 : path);
  words.insert(words.end(), args.begin(), args.end());
  // argv points into the strings of words, so words must not change from here until exec.
  std::vector<char *> argv;
  for (std::string &word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string program = wrapped ? words[0] : path;

  int late[2] = {-1, -1};
  if (options.late_nonblocking_input && ::pipe(late) != 0)
    throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0)
    throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The child's copy of the write end must go, or its own input would never reach end of file.
    if (options.late_nonblocking_input) {
      ::close(late[1]);
      if (::fcntl(late[0], F_SETFL, O_NONBLOCK) != 0 || ::dup2(late[0], 0) < 0)
        ::_exit(126);
    } else {
      redirect(in, O_RDONLY, 0);
    }
    redirect(err, O_WRONLY | O_CREAT | O_TRUNC, 2);
    if (options.close_stdout)
      ::close(1);
    else
      redirect(out, O_WRONLY | O_CREAT | O_TRUNC, 1);
    ::execvp(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (options.late_nonblocking_input) {
    ::close(late[0]);
    // A program that ends early shows in its outcome, not as our SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    ::usleep(200 * 1000);
    // A write may take only part of the input, so done counts what has gone; a failed write, as
    // when the reader has ended, stops the loop.
    for (std::size_t done = 0; done < options.input.size();) {
      const ssize_t n = ::write(late[1], options.input.data() + done, options.input.size() - done);
      if (n <= 0)
        break;
      done += static_cast<std::size_t>(n);
    }
    ::close(late[1]);
  }
  int status = 0;
  struct rusage usage {};
  // wait4 fails when a signal interrupts it, hence the retry. It reports the usage of this child,
  // not of earlier runs.
  while (::wait4(pid, &status, 0, &usage) < 0) {
  }
  outcome result;
#if defined(__APPLE__)
  result.max_rss_kib = usage.ru_maxrss / 1024;  // bytes there
#else
  result.max_rss_kib = usage.ru_maxrss;
#endif
  // Exit 3 gives 3; death by signal 11 gives 139.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status)
                                    : 128 + WTERMSIG(status);
  if (options.stdout_path.empty() && !options.close_stdout)
    result.out = slurp(out);
  result.err = slurp(err);
  return result;
}

namespace {

// COLORS_TEST_BIN runs the tests against the programs of another build.
std::string program_path(const char *name, const char *built) {
  const char *other = std::getenv("COLORS_TEST_BIN");
  return other && *other ? std::string(other) + "/" + name : built;
}

}  // namespace

std::string colorconv_path() { return program_path("colorconv", COLORCONV_PATH); }
std::string colorenv_path() { return program_path("colorenv", COLORENV_PATH); }

scratch_dir::scratch_dir() {
  const char *tmp = std::getenv("TMPDIR");
  // mkdtemp writes the final name over the X's, so the pattern must be a modifiable string.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/colors-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

scratch_dir::~scratch_dir() {
  const std::string command = "rm -rf " + sh_quote(path_);
  if (std::system(command.c_str()) != 0) {
  }
}

std::string scratch_dir::write(const std::string &name,
                               const std::string &content) const {
  const std::string file = path_ + "/" + name;
  // The temporary stream closes at the end of its statement, so the file is complete when its path
  // is returned.
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

bool have_program(const std::string &name) {
  const std::string command = "command -v " + sh_quote(name) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::string base_name_of(const std::string &path) {
  // With no slash rfind gives npos, and adding 1 wraps to 0, so the whole name is returned; "a/b/"
  // gives an empty one.
  return path.substr(path.rfind('/') + 1);
}

// The programs under test may use another C library than the tests, such
// as musl in a static build: COLORS_TEST_STRERROR then names a program
// built with it that prints the text of an error number.
std::string error_text(int error) {
  const char *helper = std::getenv("COLORS_TEST_STRERROR");
  if (helper == nullptr)
    return std::strerror(error);
  run_options options;
  options.wrap = false;
  std::string text = run(helper, {std::to_string(error)}, options).out;
  if (!text.empty() && text.back() == '\n')
    text.pop_back();
  return text;
}

// it's becomes 'it'\''s': a quote in the word closes the string, adds an escaped quote and opens
// it again.
std::string sh_quote(const std::string &word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

bool require_clients() { return std::getenv("COLORS_REQUIRE_CLIENTS") != nullptr; }

std::string file_text(const std::string &path) {
  std::string text;
  if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
      text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

std::string source_file(const std::string &path) {
  return file_text(std::string(COLORS_SOURCE_DIR) + "/" + path);
}

}  // namespace testing_support
