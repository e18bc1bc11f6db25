// The suite's own options: those that begin with "--", which the option
// letters of the command line leave alone.
//   --plot=FILE         keep each finished map in FILE (.png image or .svg drawing)
//   --rate-map          the strain-rate/stress map instead of the stress/temperature map
//   --data=FILE         the numbers behind each finished map as CSV in FILE ("-": standard output)
//   --figure=FILE       the map as a figure for papers and talks (.pdf, .svg or .png)
//                       or as a page to explore (.html)
//   --dpi=N             the resolution of PNG figures
//   --figure-size=WxH   the figure's page in millimetres
//   --points=FILE       measured points on each map, predicted from the data set
//   --points-report=FILE  the points with their predictions as CSV
//   --points-label=label  the points labelled by the file's label column
//   --set KEY=VALUE     a parameter or variable for this run only
//   --all               every material of the data file, one fast run each
//   --help              the usage text and these options
//   --version           the suite's version and the program's banner line
#pragma once

#include <string>
#include <vector>

#include "control/set_values.h"
#include "control/version.h"
#include "figure/figure_options.h"
#include "platform/console.h"

namespace control {

// What --help and --version write for a program: the help text, the
// program's name for the suite's version line, and its own banner line.
struct LongOptionTexts {
  std::vector<std::string> help;
  std::string program;
  std::string banner;
  bool init_data = false;  // --init-data copies the installed data files (korvel)
};

// korvel's texts, for the build at hand.
LongOptionTexts korvel_long_option_texts(const BuildConfig& build);

// --help or --version among the arguments, before any "--" argument that
// would be refused: the text on standard output and the end of the program
// with exit code 0, before anything else happens (they work in any folder,
// data files or not). --init-data likewise, with its own exit code
// (init_data.h). Otherwise nothing.
void answer_help_or_version(platform::Console& console, const LongOptionTexts& texts,
                            const std::vector<std::string>& args);
void answer_help_or_version(platform::Console& console, const BuildConfig& build,
                            const std::vector<std::string>& args);

// What the map program's "--" options ask for.
struct LongOptions {
  std::vector<std::string> plot_files;  // --plot=, in order
  std::vector<std::string> data_files;  // --data=, in order
  bool rate_map = false;                // --rate-map
  std::vector<std::string> figure_files;  // --figure=, in order
  figure::FigureOptions figure;           // --dpi=, --figure-size= (the last of each)
  std::vector<SetValue> set_values;       // --set KEY=VALUE, in order
  bool all = false;                       // --all: every material of the data file
  std::string points_file;                // --points=, the last one
  std::vector<std::string> points_reports;  // --points-report=, in order
  bool point_labels_given = false;        // --points-label=label
};

// The arguments with "--set KEY=VALUE" written as one, "--set=KEY=VALUE",
// so that KEY=VALUE is not taken for a material's name.
std::vector<std::string> join_set_arguments(const std::vector<std::string>& args);

// Reads the "--" arguments (the program name not included) in their order;
// the others are the command line's. --help and --version are answered as
// above; a plot file whose name does not end in ".png" or ".svg" (any
// case), a figure file whose name does not end in ".pdf", ".svg", ".png" or ".html",
// a --data= without a file, a --dpi= that is not a whole number from 30 to
// 2400, a --figure-size= that is not WIDTHxHEIGHT in millimetres from 40 to
// 1000 each, a --set whose key or value is not taken (set_values.h), and
// any other "--" argument end the program with exit code 7
// and a line that says why.
void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, LongOptions& options);

// The plot files alone: --rate-map, --data= and the figure options are
// refused, with a line that says why.
void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files);
// The same for a program with its own texts (korv).
void parse_long_options(platform::Console& console, const LongOptionTexts& texts,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files);

}  // namespace control
