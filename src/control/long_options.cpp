#include "control/long_options.h"

#include <algorithm>
#include <optional>

#include "control/exit_codes.h"
#include "control/init_data.h"
#include "platform/image_files.h"
#include "platform/suite.h"

namespace control {
namespace {

const char kPlotOption[] = "--plot";

// Every option with one line each, then how to keep and print a map.
const char* const kHelpLines[] = {
    "Options (slash options in any case):",
    "  /f           fast run: one map of <dataname>, no questions",
    "  /d           as /f, and the finished map stays 20 seconds",
    "  /s-          no strain-rate map (/s+ is the default)",
    "  /t-, /t+     recorded only: there is no temperature map",
    "  /l:<p>       an input-data listing to the printer; <p> is O, E or L",
    "               (ordinary, Epson, laser)",
    "  /w:<fn>      an input-data listing into the file <fn>",
    "  /o           the 640x400 two-colour mode (Olivetti, AT&T)",
    "  /c           the 640x200 two-colour mode (CGA)",
    "  /e           the list of exit codes",
    "  /h, /?       the usage text",
    "  --plot=FILE  keep each finished map in FILE: a PNG image (.png) or an",
    "               SVG drawing (.svg); {name} stands for the material's name;",
    "               give it twice for both",
    "  --help       this text",
    "  --version    the suite's version and the program's own banner line",
    "  --init-data  copy the installed data files into the current folder",
    "",
    "Keeping and printing a map: --plot= writes the map as the screen shows it;",
    "print the PNG or SVG with any image viewer. /o and /c draw in two colours,",
    "black on white once printed. /l: sends the input-data listing to the print",
    "spooler (lp or lpr; without one it goes to the file LPT1.PRN).",
};

[[noreturn]] void show_help(platform::Console& console) {
  show_usage(console);
  console.writeln();
  for (const char* line : kHelpLines) console.writeln(line);
  exit_with_code(exit_ok);
}

[[noreturn]] void show_version(platform::Console& console, const BuildConfig& build) {
  console.writeln(platform::suite_version_line(build.diagnostic ? "korvel-diag" : "korvel"));
  std::string line = std::string(kProgramName) + " v" + kVersion + " " + kBuildDate;
  if (*build.compile_options) line += std::string(" (") + build.compile_options + ")";
  console.writeln(line);
  exit_with_code(exit_ok);
}

[[noreturn]] void refuse(platform::Console& console, const std::string& line) {
  console.writeln(line);
  exit_with_code(exit_command_line_error);
}

}  // namespace

namespace {

// One "--" argument checked, as parse_long_options reads them in order:
// --help and --version are answered at once; a refusal ends the program.
// Returns the plot file of a --plot= option, else nothing.
std::optional<std::string> long_option(platform::Console& console, const BuildConfig& build,
                                       const std::string& arg) {
  if (arg == "--help") show_help(console);
  if (arg == "--version") show_version(console, build);
  if (arg == "--init-data") init_data();
  if (arg == kPlotOption || arg.rfind(std::string(kPlotOption) + "=", 0) == 0) {
    std::string file = arg.size() > sizeof kPlotOption ? arg.substr(sizeof kPlotOption) : "";
    if (!platform::image_format_for(file)) refuse(console, arg + ": the plot file's name must end in .png or .svg");
    return file;
  }
  refuse(console, arg + ": unknown option (--help lists the options)");
}

bool is_long_option(const std::string& arg) { return arg.rfind("--", 0) == 0; }

}  // namespace

void answer_help_or_version(platform::Console& console, const BuildConfig& build,
                            const std::vector<std::string>& args) {
  // Left to right, as they are read: an option refused before --help is
  // refused later, in its place among the command line's checks.
  for (const std::string& arg : args) {
    if (!is_long_option(arg)) continue;
    if (arg != "--help" && arg != "--version" && arg != "--init-data") {
      if (arg == kPlotOption || arg.rfind(std::string(kPlotOption) + "=", 0) == 0) {
        if (platform::image_format_for(arg.substr(std::min(arg.size(), sizeof kPlotOption)))) continue;
      }
      return;
    }
    long_option(console, build, arg);
  }
}

void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files) {
  for (const std::string& arg : args)
    if (is_long_option(arg)) plot_files.push_back(*long_option(console, build, arg));
}

}  // namespace control
