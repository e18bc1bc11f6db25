/*
 * Answers the --help and --version options shared by every program of the suite, before a program
 * reads its own arguments.
 */
#include "platform/suite.h"

#include <cstdio>

namespace platform {

std::string suite_version_line(std::string_view program) {
  return std::string(program) + " (korvel suite) " + KORVEL_SUITE_VERSION + ", built " + KORVEL_BUILD_DATE;
}

bool answer_suite_options(const std::vector<std::string>& args, std::string_view program,
                          std::string_view help, std::string_view banner) {
  // Whichever of the two options comes first in args wins; every other argument is passed over.
  for (const std::string& arg : args) {
    std::string text;
    if (arg == "--help") {
      text = std::string(help);
    } else if (arg == "--version") {
      text = suite_version_line(program) + "\n";
      if (!banner.empty()) text += std::string(banner) + "\n";
    } else {
      continue;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return true;
  }
  return false;
}

}  // namespace platform
