#include "platform/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace platform {
namespace {

struct termios saved_state;
volatile sig_atomic_t raw_fd = -1;
volatile sig_atomic_t alternate_screen = 0;
volatile sig_atomic_t resized = 0;

// Every signal whose default action ends the process and that may reach
// it while it runs. SIGXFSZ is not among them: it is ignored (see
// open_system), so that a write beyond the file-size limit fails as one on
// a full disk does.
const int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,    SIGFPE,
                              SIGABRT, SIGINT,  SIGILL,  SIGTRAP, SIGSYS,    SIGXCPU,
                              SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE, SIGVTALRM, SIGPROF};

const char kLeaveScreen[] = "\x1b[0m\x1b[?1049l\x1b[?25h";

// Only async-signal-safe calls: it also runs inside signal handlers.
void restore_now() {
  if (alternate_screen) {
    ssize_t ignored = ::write(STDOUT_FILENO, kLeaveScreen, sizeof kLeaveScreen - 1);
    (void)ignored;
    alternate_screen = 0;
  }
  if (raw_fd >= 0) {
    tcsetattr(raw_fd, TCSAFLUSH, &saved_state);
    raw_fd = -1;
  }
}

void on_resize(int) { resized = 1; }

void on_fatal_signal(int sig) {
  restore_now();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void enter_raw_keys(int fd) {
  if (tcgetattr(fd, &saved_state) != 0) return;
  struct termios raw = saved_state;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSAFLUSH, &raw) != 0) return;
  raw_fd = fd;
  static bool installed = false;
  if (!installed) {
    installed = true;
    std::atexit(restore_now);
    for (int sig : kEndingSignals) std::signal(sig, on_fatal_signal);
  }
}

void note_alternate_screen(bool shown) { alternate_screen = shown ? 1 : 0; }

void restore_terminal() { restore_now(); }

void watch_resizes() {
  struct sigaction action {};
  action.sa_handler = on_resize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
}

bool take_resize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

}  // namespace platform
