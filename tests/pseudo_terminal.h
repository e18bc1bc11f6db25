// A program run on a pseudo-terminal, as a user runs it in a terminal
// window: what it writes to the terminal is read back, keys are typed, the
// window can be resized.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

// A program running on the slave side of a pseudo-terminal, of 80x25 cells
// unless told otherwise, in `folder`, with TERM alone in its environment.
class Terminal {
 public:
  Terminal(const std::string& program, const std::string& folder, std::vector<std::string> args = {},
           int columns = 80, int rows = 25);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads the terminal's output until `text` has come since the last call
  // (true), or until nothing has for a while (false).
  bool wait_for(const std::string& text, int seconds = 30);

  // Reads until nothing more has come for `quiet_ms` milliseconds, or the
  // terminal has closed.
  void wait_until_quiet(int quiet_ms);

  // Gives the terminal a new size, as a user dragging its window does;
  // false when the size could not be set.
  bool resize(int columns, int rows);

  // Sends a signal to the program; false when it could not be sent.
  bool signal(int sig);

  // Forgets the output so far, once nothing more has come for `quiet_ms`.
  void settle(int quiet_ms);

  // Types the keys; false when they could not all be written.
  bool type(const std::string& keys);

  // Reads what is left until the terminal closes, and returns the exit code.
  int finish();

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string pending_;  // output not yet matched
};

}  // namespace e2e
