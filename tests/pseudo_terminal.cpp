/*
 * Runs a program under forkpty with a chosen window size and lets a test drive it through the
 * master descriptor: type writes keys, while wait_for and wait_until_quiet read output into
 * pending_, which both methods share. wait_for consumes pending_ up to the end of each match, and
 * settle throws it all away. finish reaps the child and sets pid_ to -1, so the destructor only
 * kills and reaps a child that finish has not already waited for.
 */
#include "pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

namespace e2e {

Terminal::Terminal(const std::string& program, const std::string& folder,
                   std::vector<std::string> args, int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  // These pointers point into `program` and the by-value copy `args`, both of which outlive the
  // execv in the child.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // In the parent, master_ receives the master side. The child's standard streams are the slave
  // side, already sized to columns x rows.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    // Exit code 126 marks a failed chdir and 127 a failed exec, so finish can tell them apart from
    // the program's own codes.
    if (chdir(folder.c_str()) != 0) _exit(126);
    // Only TERM: what the picture looks like must not depend on the
    // terminal the tests happen to run in.
    clearenv();
    setenv("TERM", "xterm-256color", 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
}

Terminal::~Terminal() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool Terminal::wait_for(const std::string& text, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (true) {
    size_t at = pending_.find(text);
    if (at != std::string::npos) {
      // Only the matched text and what came before it are dropped, so waiting twice for the same
      // text needs it to appear twice.
      pending_.erase(0, at + text.size());
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // the program has ended and the terminal closed
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

void Terminal::wait_until_quiet(int quiet_ms) {
  pollfd p{master_, POLLIN, 0};
  char buffer[4096];
  // Each round waits quiet_ms afresh, so steady output keeps this reading for as long as the
  // output lasts.
  while (poll(&p, 1, quiet_ms) > 0) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

bool Terminal::resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  return ioctl(master_, TIOCSWINSZ, &size) == 0;
}

bool Terminal::signal(int sig) { return kill(pid_, sig) == 0; }

void Terminal::settle(int quiet_ms) {
  wait_until_quiet(quiet_ms);
  pending_.clear();
}

bool Terminal::type(const std::string& keys) {
  return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

int Terminal::finish() {
  // Draining the output lets a child that is blocked on a full terminal write carry on to its
  // exit.
  wait_until_quiet(30000);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // A signal maps to 128 plus its number, so SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace e2e
