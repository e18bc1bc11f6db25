// "-" as the name of an output file (--data=-, --points-report=-, /w:-): the program's
// standard output. The screen's text would go there too, so a run that names
// it keeps the two apart:
// - redirected (standard output no terminal): the screen's text goes to
//   standard error instead, and what is written to "-" goes to standard
//   output at once;
// - on a terminal: the program's screens stay there, and what is written to
//   "-" is held and printed once the terminal is given back, before the
//   closing notes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace control {

inline constexpr char kStandardOutputName[] = "-";

class StandardOutput {
 public:
  // Writes into `fd` at once, or holds what is written when `fd` is -1.
  explicit StandardOutput(int fd = -1) : fd_(fd) {}
  StandardOutput(StandardOutput&& other) noexcept : fd_(other.fd_), held_(std::move(other.held_)) {
    other.fd_ = -1;
  }
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;
  ~StandardOutput();

  // False with the reason in `error` when the bytes cannot be written.
  bool write(std::string_view bytes, std::string& error);
  // What is held for the end.
  const std::string& held() const { return held_; }

 private:
  int fd_;
  std::string held_;
};

// Whether the command line names standard output as an output file:
// --data=-, --points-report=- or /w:- (-w:- too, the letter in either case). --help, --version
// and --init-data answer on standard output all the same.
bool standard_output_named(const std::vector<std::string>& args);

// The standard output of a run with these arguments. When they name it and
// it is no terminal, the screen's text is sent to standard error from here
// on, and the returned object writes to the standard output as it was.
StandardOutput claim_standard_output(const std::vector<std::string>& args);

}  // namespace control
