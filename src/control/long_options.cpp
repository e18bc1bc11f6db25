#include "control/long_options.h"

#include <optional>

#include "control/exit_codes.h"
#include "control/init_data.h"
#include "platform/image_files.h"
#include "platform/suite.h"

namespace control {
namespace {

const char kPlotOption[] = "--plot";
const char kDataOption[] = "--data";
const char kRateMapOption[] = "--rate-map";

// korvel's options with one line each, then how to keep and print a map.
const char* const kKorvelHelpLines[] = {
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
    "  --rate-map   the strain-rate/stress map, with contours of temperature,",
    "               instead of the stress/temperature map",
    "  --data=FILE  the numbers behind each finished map as CSV in FILE; {name}",
    "               as in --plot=",
    "  --help       this text",
    "  --version    the suite's version and the program's own banner line",
    "  --init-data  copy the installed data files into the current folder",
    "",
    "Keeping and printing a map: --plot= writes the map as the screen shows it;",
    "print the PNG or SVG with any image viewer. /o and /c draw in two colours,",
    "black on white once printed. /l: sends the input-data listing to the print",
    "spooler (lp or lpr; without one it goes to the file LPT1.PRN).",
};

[[noreturn]] void show_help(platform::Console& console, const LongOptionTexts& texts) {
  for (const std::string& line : texts.help) console.writeln(line);
  exit_with_code(exit_ok);
}

[[noreturn]] void show_version(platform::Console& console, const LongOptionTexts& texts) {
  console.writeln(platform::suite_version_line(texts.program));
  if (!texts.banner.empty()) console.writeln(texts.banner);
  exit_with_code(exit_ok);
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

bool is_long_option(const std::string& arg) { return arg.rfind("--", 0) == 0; }

// Why a "--" argument other than --help and --version is refused; empty
// when it is taken. `more` tells whether --rate-map, --data= and
// --init-data are known.
std::string refusal(const std::string& arg, bool more) {
  if (more && arg == "--init-data") return "";
  if (std::optional<std::string> file = option_value(arg, kPlotOption))
    return platform::image_format_for(*file) ? "" : arg + ": the plot file's name must end in .png or .svg";
  const std::optional<std::string> data = option_value(arg, kDataOption);
  if (!more && (arg == kRateMapOption || data))
    return arg + ": this program draws the stress/temperature map alone (its data sets have no"
                 " strain-rate axis or temperature contours)";
  if (arg == kRateMapOption) return "";
  if (data) return data->empty() ? arg + ": the data file needs a name" : "";
  return arg + ": unknown option (--help lists the options)";
}

// Reads the options in their order: --help and --version are answered at
// once, a refused option ends the program.
void parse(platform::Console& console, const LongOptionTexts& texts, const std::vector<std::string>& args,
           LongOptions& out, bool more) {
  for (const std::string& arg : args) {
    if (!is_long_option(arg)) continue;
    if (arg == "--help") show_help(console, texts);
    if (arg == "--version") show_version(console, texts);
    if (texts.init_data && arg == "--init-data") init_data();
    if (std::string why = refusal(arg, more); !why.empty()) refuse(console, why);
    if (std::optional<std::string> file = option_value(arg, kPlotOption))
      out.plot_files.push_back(*file);
    else if (arg == kRateMapOption)
      out.rate_map = true;
    else if (std::optional<std::string> data = option_value(arg, kDataOption))
      out.data_files.push_back(*data);
  }
}

}  // namespace

LongOptionTexts korvel_long_option_texts(const BuildConfig& build) {
  LongOptionTexts texts;
  texts.help = usage_lines();
  texts.help.emplace_back();
  texts.help.insert(texts.help.end(), std::begin(kKorvelHelpLines), std::end(kKorvelHelpLines));
  texts.program = build.diagnostic ? "korvel-diag" : "korvel";
  texts.init_data = true;
  texts.banner = std::string(kProgramName) + " v" + kVersion + " " + kBuildDate;
  if (*build.compile_options) texts.banner += std::string(" (") + build.compile_options + ")";
  return texts;
}

void answer_help_or_version(platform::Console& console, const LongOptionTexts& texts,
                            const std::vector<std::string>& args) {
  // Left to right, as they are read: an option refused before --help is
  // refused later, in its place among the command line's checks.
  for (const std::string& arg : args) {
    if (!is_long_option(arg)) continue;
    if (arg == "--help") show_help(console, texts);
    if (arg == "--version") show_version(console, texts);
    if (texts.init_data && arg == "--init-data") init_data();
    if (!refusal(arg, texts.init_data).empty()) return;
  }
}

void answer_help_or_version(platform::Console& console, const BuildConfig& build,
                            const std::vector<std::string>& args) {
  answer_help_or_version(console, korvel_long_option_texts(build), args);
}

void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, LongOptions& options) {
  parse(console, korvel_long_option_texts(build), args, options, true);
}

void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files) {
  parse_long_options(console, korvel_long_option_texts(build), args, plot_files);
}

void parse_long_options(platform::Console& console, const LongOptionTexts& texts,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files) {
  LongOptions options;
  parse(console, texts, args, options, false);
  plot_files.insert(plot_files.end(), options.plot_files.begin(), options.plot_files.end());
}

}  // namespace control
