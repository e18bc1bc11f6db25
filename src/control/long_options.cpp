#include "control/long_options.h"

#include <optional>

#include "control/exit_codes.h"
#include "platform/image_files.h"

namespace control {
namespace {

const char kPlotOption[] = "--plot";
const char kDataOption[] = "--data";
const char kRateMapOption[] = "--rate-map";

const char* const kLongOptionLines[] = {
    " --plot=FILE  keep each finished map in FILE: a PNG image when FILE ends",
    "              in .png, an SVG drawing when it ends in .svg; {name} in FILE",
    "              stands for the material's name; give it twice for both",
    " --rate-map   the strain-rate/stress map, with contours of temperature,",
    "              instead of the stress/temperature map",
    " --data=FILE  the numbers behind each finished map as CSV in FILE; {name}",
    "              as in --plot=",
    " --help       this text",
    " --version    the program's name, version and build date",
};

[[noreturn]] void show_help(platform::Console& console) {
  show_usage(console);
  console.writeln();
  for (const char* line : kLongOptionLines) console.writeln(line);
  exit_with_code(exit_information_only);
}

[[noreturn]] void show_version(platform::Console& console, const BuildConfig& build) {
  std::string line = std::string(kProgramName) + " v" + kVersion + " " + kBuildDate;
  if (*build.compile_options) line += std::string(" (") + build.compile_options + ")";
  console.writeln(line);
  exit_with_code(exit_information_only);
}

[[noreturn]] void refuse(platform::Console& console, const std::string& line) {
  console.writeln(line);
  exit_with_code(exit_command_line_error);
}

// The value of "--option=VALUE", or nothing when arg is another option.
std::optional<std::string> option_value(const std::string& arg, const std::string& option) {
  if (arg == option) return "";
  if (arg.rfind(option + "=", 0) == 0) return arg.substr(option.size() + 1);
  return std::nullopt;
}

// Reads the options; `more` tells whether --rate-map and --data= are known.
void parse(platform::Console& console, const BuildConfig& build, const std::vector<std::string>& args,
           LongOptions& out, bool more) {
  for (const std::string& arg : args) {
    if (arg.rfind("--", 0) != 0) continue;
    if (arg == "--help") show_help(console);
    if (arg == "--version") show_version(console, build);
    if (std::optional<std::string> file = option_value(arg, kPlotOption)) {
      if (!platform::image_format_for(*file))
        refuse(console, arg + ": the plot file's name must end in .png or .svg");
      out.plot_files.push_back(*file);
      continue;
    }
    if (more && arg == kRateMapOption) {
      out.rate_map = true;
      continue;
    }
    if (std::optional<std::string> file = option_value(arg, kDataOption); more && file) {
      if (file->empty()) refuse(console, arg + ": the data file needs a name");
      out.data_files.push_back(*file);
      continue;
    }
    refuse(console, arg + ": unknown option (--help lists the options)");
  }
}

}  // namespace

void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files) {
  LongOptions options;
  parse(console, build, args, options, false);
  plot_files.insert(plot_files.end(), options.plot_files.begin(), options.plot_files.end());
}

void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, LongOptions& options) {
  parse(console, build, args, options, true);
}

}  // namespace control
