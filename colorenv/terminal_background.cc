// Asking the terminal for its background.
#include "colorenv/terminal_background.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace colors {
namespace {

// The two questions: the background colour, then the device attributes,
// whose answer ends the wait.
constexpr char query[] = "\033]11;?\033\\\033[c";

// What a signal during the wait needs to give the terminal back its mode.
int asked_fd = -1;
// Filled before asked_fd is set and before the handlers are installed, so the handler does not
// restore a mode that was never read.
struct termios saved_mode;
constexpr int restoring_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGTSTP};
// Runs in step with restoring_signals: previous[i] is the action that was in force for
// restoring_signals[i].
struct sigaction previous[sizeof restoring_signals / sizeof restoring_signals[0]];

// The signal is blocked while its handler runs, so the raised one is delivered only after the
// return, by which time the earlier action is back in force.
void restore_and_raise(int signal) {
  if (asked_fd >= 0)
    (void)::tcsetattr(asked_fd, TCSANOW, &saved_mode);
  // The signal's own action, as if colorenv had never asked.
  for (std::size_t i = 0; i < sizeof restoring_signals / sizeof restoring_signals[0]; ++i)
    if (restoring_signals[i] == signal)
      (void)::sigaction(signal, &previous[i], nullptr);
  (void)::raise(signal);
}

// sa_flags stays zero, without SA_RESTART, so a read or poll cut short by a signal fails with
// EINTR, and the wait loop then checks its deadline again.
void set_handlers() {
  struct sigaction action {};
  action.sa_handler = restore_and_raise;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < sizeof restoring_signals / sizeof restoring_signals[0]; ++i)
    (void)::sigaction(restoring_signals[i], &action, &previous[i]);
}

void restore_handlers() {
  for (std::size_t i = 0; i < sizeof restoring_signals / sizeof restoring_signals[0]; ++i)
    (void)::sigaction(restoring_signals[i], &previous[i], nullptr);
}

// The monotonic clock keeps a change of the system time from stretching or cutting the wait.
long long now_ms() {
  struct timespec t {};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

int hex_digit(char c) {
  return c >= '0' && c <= '9' ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : -1;
}

// One component of "rgb:": 1 to 4 hex digits, scaled to 0-255; the bytes
// read are taken off text.
bool take_component(std::string_view &text, int &value) {
  long digits = 0, most = 1;
  std::size_t count = 0;
  // A fifth digit is left in text, where the caller's test for "/" or the terminator then fails.
  while (count < text.size() && count < 4 && hex_digit(text[count]) >= 0) {
    digits = digits * 16 + hex_digit(text[count]);
    most *= 16;
    ++count;
  }
  if (count == 0)
    return false;
  // most - 1 is the largest value that count digits can hold, and adding half of it rounds to the
  // nearest. "8" gives (8 * 255 + 7) / 15 = 136, "80" gives 128 and "ffff" gives 255.
  value = static_cast<int>((digits * 255 + (most - 1) / 2) / (most - 1));
  text.remove_prefix(count);
  return true;
}

// Whether text ends in a complete primary device attributes reply.
bool holds_attributes_reply(std::string_view text) {
  // The "c" is looked for only after the reply's own start, since the colour reply before it may
  // hold "c" as a hex digit.
  const std::size_t at = text.find("\033[?");
  return at != std::string_view::npos && text.find('c', at) != std::string_view::npos;
}

bool no_query_for(const char *term) {
  return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0 ||
         std::strcmp(term, "linux") == 0;
}

}  // namespace

bool color_of_reply(std::string_view text, rgb &color) {
  const std::size_t at = text.find("\033]11;rgb:");
  if (at == std::string_view::npos)
    return false;
  // 9 is the length of the prefix just found, with ESC as one byte.
  text.remove_prefix(at + 9);
  int parts[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (!take_component(text, parts[i]))
      return false;
    if (i < 2) {
      if (text.empty() || text[0] != '/')
        return false;
      text.remove_prefix(1);
    }
  }
  // Ended by BEL or ST.
  if (text.empty() || (text[0] != '\a' && text[0] != '\033'))
    return false;
  color = {parts[0], parts[1], parts[2]};
  return true;
}

bool ask_terminal_background(const char *term, rgb &color) {
  if (no_query_for(term))
    return false;
  // O_NONBLOCK makes a read with nothing to give fail with EAGAIN instead of hanging, which the
  // loop below takes as a reason to poll again.
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return false;
  struct termios raw {};
  // Only the terminal's foreground may change its mode: a job in the
  // background would be stopped for it, and would read another's input.
  if (::tcgetpgrp(fd) != ::getpgrp() || ::tcgetattr(fd, &saved_mode) != 0) {
    ::close(fd);
    return false;
  }
  asked_fd = fd;
  set_handlers();
  raw = saved_mode;
  // Without ICANON the reply can be read though no newline ends it, and without ECHO it does not
  // appear on the screen.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  bool answered = false;
  if (::tcsetattr(fd, TCSANOW, &raw) == 0 &&
      ::write(fd, query, sizeof query - 1) == static_cast<ssize_t>(sizeof query - 1)) {
    char reply[512];
    std::size_t size = 0;
    // One deadline covers the whole exchange: each poll gets only the time left, so a reply in
    // pieces or repeated interruptions cannot extend it.
    const long long deadline = now_ms() + terminal_wait_ms;
    for (;;) {
      const long long left = deadline - now_ms();
      if (left <= 0)
        break;
      struct pollfd ready = {fd, POLLIN, 0};
      const int polled = ::poll(&ready, 1, static_cast<int>(left));
      if (polled < 0 && errno == EINTR)
        continue;
      if (polled <= 0)
        break;
      const ssize_t got = ::read(fd, reply + size, sizeof reply - size);
      if (got < 0 && (errno == EINTR || errno == EAGAIN))
        continue;
      if (got <= 0)
        break;
      size += static_cast<std::size_t>(got);
      // A full buffer ends the wait too, as there is no room for another read.
      if (holds_attributes_reply(std::string_view(reply, size)) || size == sizeof reply)
        break;
    }
    answered = color_of_reply(std::string_view(reply, size), color);
  }
  (void)::tcsetattr(fd, TCSANOW, &saved_mode);
  // The handlers go only after the mode is restored, so a signal in between still finds them in
  // place.
  restore_handlers();
  asked_fd = -1;
  ::close(fd);
  return answered;
}

bool color_of_colorfgbg(const char *value, rgb &color) {
  if (value == nullptr)
    return false;
  const char *field = std::strrchr(value, ';');
  field = field != nullptr ? field + 1 : value;
  int n = 0;
  if (*field == '\0')
    return false;
  for (const char *p = field; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9')
      return false;
    n = n * 10 + (*p - '0');
    // Tested after each digit, so n is at most 15 * 10 + 9 = 159 and a long run of digits cannot
    // overflow it.
    if (n > 15)
      return false;
  }
  color = xterm_palette[n];
  return true;
}

background automatic_background(const char *term, const char *colorfgbg) {
  rgb color{};
  if (ask_terminal_background(term, color) || color_of_colorfgbg(colorfgbg, color))
    return background_of(color);
  return dark_background;
}

}  // namespace colors
