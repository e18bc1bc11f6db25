// The suite's own options: those that begin with "--", which the option
// letters of the command line leave alone.
//   --plot=FILE  keep each finished map in FILE (.png image or .svg drawing)
//   --help       the usage text and these options
//   --version    the program's version
#pragma once

#include <string>
#include <vector>

#include "control/version.h"
#include "platform/console.h"

namespace control {

// Reads the "--" arguments (the program name not included) in their order;
// the others are the command line's. Adds every --plot= file to
// `plot_files`. --help and --version write their text and end the program
// with exit code 1; a plot file whose name does not end in ".png" or ".svg"
// (any case), and any other "--" argument, end it with exit code 7 and a
// line that says why.
void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files);

// What --help and --version write for a program.
struct LongOptionTexts {
  std::vector<std::string> usage;
  std::string version_line;
};

// The same for a program with its own texts.
void parse_long_options(platform::Console& console, const LongOptionTexts& texts,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files);

}  // namespace control
