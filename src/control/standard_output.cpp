/*
 * Decides whether a run writes to standard output as a file and, if so, moves the screen's text
 * off it. standard_output_named scans the arguments. When standard output is redirected,
 * claim_standard_output keeps a duplicate of it for the returned StandardOutput and points
 * descriptor 1 at standard error. StandardOutput::write then writes to that duplicate, or holds
 * the bytes when it has no descriptor.
 */
#include "control/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace control {
namespace {

// The options that answer on standard output and end the program at once.
const char* const kAnsweringOptions[] = {"--help", "--version", "--init-data"};

// "/w:-" or "-w:-", the letter in either case: the listing to "-".
bool listing_to_standard_output(const std::string& arg) {
  // Exactly four characters are required, so "/w:--" and "/w:-x" are not taken.
  return arg.size() == 4 && (arg[0] == '/' || arg[0] == '-') &&
         std::tolower(static_cast<unsigned char>(arg[1])) == 'w' && arg[2] == ':' &&
         arg.substr(3) == kStandardOutputName;
}

// "--data=-" or "--points-report=-".
bool data_to_standard_output(const std::string& arg) {
  return arg == std::string("--data=") + kStandardOutputName ||
         arg == std::string("--points-report=") + kStandardOutputName;
}

}  // namespace

StandardOutput::~StandardOutput() {
  // Only a descriptor it holds is closed; a moved-from object has -1.
  if (fd_ >= 0) ::close(fd_);
}

bool StandardOutput::write(std::string_view bytes, std::string& error) {
  // With no descriptor the bytes are only appended to what is held, so the write succeeds.
  if (fd_ < 0) {
    held_ += bytes;
    return true;
  }
  if (platform::write_all(fd_, bytes)) return true;
  error = std::strerror(errno);
  return false;
}

bool standard_output_named(const std::vector<std::string>& args) {
  for (const char* option : kAnsweringOptions)
    if (std::find(args.begin(), args.end(), option) != args.end()) return false;
  return std::any_of(args.begin(), args.end(), [](const std::string& arg) {
    return listing_to_standard_output(arg) || data_to_standard_output(arg);
  });
}

StandardOutput claim_standard_output(const std::vector<std::string>& args) {
  if (!standard_output_named(args) || ::isatty(STDOUT_FILENO)) return StandardOutput();
  // The duplicate gets a number of 3 or more and is closed on exec, so it never takes the place of
  // descriptors 0 to 2.
  const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  // If duplicating fails, standard output is left as it was and the returned object holds what is
  // written.
  if (fd < 0) return StandardOutput();
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  return StandardOutput(fd);
}

}  // namespace control
