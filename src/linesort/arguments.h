// The command line: the input and output file names, and our own long
// options. Every argument that begins with "--" is an option; all others
// are file names, of which the first two count.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace linesort {

struct Arguments {
  std::vector<std::string> files;
  // --sort-memory=BYTES: the memory the sort may use, for trying the
  // work file on small inputs and for timings.
  std::optional<double> sort_memory;
  std::string error;  // set for an unknown or malformed option
};

Arguments parse_arguments(const std::vector<std::string>& args);

}  // namespace linesort
