// The suite's own name, version and build date: one version for every
// program, set by the build (the project's version in CMakeLists.txt).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "<program> (korvel suite) <version>, built <date>" for --version.
std::string suite_version_line(std::string_view program);

// For programs whose command line has no place for them: --help or
// --version among `args` writes `help`, or the version line followed by
// `banner` (when not empty), on standard output and returns true; the
// program then ends with exit code 0.
bool answer_suite_options(const std::vector<std::string>& args, std::string_view program,
                          std::string_view help, std::string_view banner);

}  // namespace platform
