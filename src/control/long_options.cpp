#include "control/long_options.h"

#include "control/exit_codes.h"
#include "platform/image_files.h"

namespace control {
namespace {

const char kPlotOption[] = "--plot";

const char* const kLongOptionLines[] = {
    " --plot=FILE  keep each finished map in FILE: a PNG image when FILE ends",
    "              in .png, an SVG drawing when it ends in .svg; {name} in FILE",
    "              stands for the material's name; give it twice for both",
    " --help       this text",
    " --version    the program's name, version and build date",
};

[[noreturn]] void show_help(platform::Console& console, const std::vector<std::string>& usage) {
  for (const std::string& line : usage) console.writeln(line);
  console.writeln();
  for (const char* line : kLongOptionLines) console.writeln(line);
  exit_with_code(exit_information_only);
}

[[noreturn]] void show_version(platform::Console& console, const std::string& line) {
  console.writeln(line);
  exit_with_code(exit_information_only);
}

[[noreturn]] void refuse(platform::Console& console, const std::string& line) {
  console.writeln(line);
  exit_with_code(exit_command_line_error);
}

}  // namespace

void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files) {
  std::string version = std::string(kProgramName) + " v" + kVersion + " " + kBuildDate;
  if (*build.compile_options) version += std::string(" (") + build.compile_options + ")";
  parse_long_options(console, {usage_lines(), version}, args, plot_files);
}

void parse_long_options(platform::Console& console, const LongOptionTexts& texts,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files) {
  for (const std::string& arg : args) {
    if (arg.rfind("--", 0) != 0) continue;
    if (arg == "--help") show_help(console, texts.usage);
    if (arg == "--version") show_version(console, texts.version_line);
    if (arg == kPlotOption || arg.rfind(std::string(kPlotOption) + "=", 0) == 0) {
      std::string file = arg.size() > sizeof kPlotOption ? arg.substr(sizeof kPlotOption) : "";
      if (!platform::image_format_for(file))
        refuse(console, arg + ": the plot file's name must end in .png or .svg");
      plot_files.push_back(file);
      continue;
    }
    refuse(console, arg + ": unknown option (--help lists the options)");
  }
}

}  // namespace control
