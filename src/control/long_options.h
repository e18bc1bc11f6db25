// The suite's own options: those that begin with "--", which the option
// letters of the command line leave alone.
//   --plot=FILE  keep each finished map in FILE (.png image or .svg drawing)
//   --help       the usage text and these options
//   --version    the suite's version and the program's banner line
//   --init-data  a copy of the installed data files in the current folder
#pragma once

#include <string>
#include <vector>

#include "control/version.h"
#include "platform/console.h"

namespace control {

// Reads the "--" arguments (the program name not included) in their order;
// the others are the command line's. Adds every --plot= file to
// `plot_files`. --help and --version write their text on standard output
// and end the program with exit code 0; a plot file whose name does not end in ".png" or ".svg"
// (any case), and any other "--" argument, end it with exit code 7 and a
// line that says why.
// --help or --version among the arguments: the text on standard output and
// the end of the program with exit code 0, before anything else happens
// (they work in any folder, data files or not). --init-data likewise, with
// its own exit code (init_data.h). Otherwise nothing.
void answer_help_or_version(platform::Console& console, const BuildConfig& build,
                            const std::vector<std::string>& args);

void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files);

}  // namespace control
