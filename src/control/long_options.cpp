/*
 * Reads the suite's "--" arguments into LongOptions. join_set_arguments first folds "--set
 * KEY=VALUE" into one argument. parse then walks the arguments left to right, answers --help,
 * --version and, where the texts allow, --init-data by ending the program, and hands every other
 * one to take. take finds the argument's entry in kLongOptions and calls its reader to check and
 * store the value. The first reason returned ends the program through refuse with
 * exit_command_line_error, and a final check refuses PNG figures too large to hold.
 * answer_help_or_version runs the same loop earlier with a discarded LongOptions.
 */
#include "control/long_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "console/text.h"
#include "control/exit_codes.h"
#include "control/init_data.h"
#include "platform/image_files.h"
#include "platform/suite.h"

namespace control {
namespace {

// korvel's options with one line each, then how to keep and print a map.
const char* const kKorvelHelpLines[] = {
    "Options (slash options in any case):",
    "  /f           fast run: one map of <dataname>, no questions",
    "  /d           as /f, and the finished map stays 20 seconds",
    "  /s-          no strain-rate map (/s+ is the default)",
    "  /t-, /t+     recorded only: there is no temperature map",
    "  /l:<p>       an input-data listing to the printer; <p> is O, E or L",
    "               (ordinary, Epson, laser)",
    "  /w:<fn>      an input-data listing into the file <fn> (/w:- standard output)",
    "               e.g. /w:copper.lst or /w:out/copper.lst",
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
    "               as in --plot=; - for standard output (the screen's text then",
    "               goes to standard error)",
    "  --figure=FILE",
    "               each finished map as a figure in FILE: PDF (.pdf), SVG (.svg)",
    "               or PNG (.png), or a page to explore in a browser (.html);",
    "               {name} as in --plot=; may be given again",
    "  --dpi=N      the resolution of PNG figures, 30 to 2400 (default 300); a",
    "               PNG figure may take 1024 MB (4 bytes a pixel) and 32767",
    "               pixels a side",
    "  --figure-size=WxH",
    "               the figure's page in millimetres, 80x60 to 1000x1000",
    "               (default 160x120)",
    "  --points=FILE",
    "               measured points from the CSV file FILE (columns temperature_k",
    "               or temperature_c, stress_mpa; kind, strain_rate,",
    "               grain_size_um, material, label, source) on each map, each",
    "               predicted from the data set; a summary at the end",
    "  --points-report=FILE",
    "               the points with their predictions as CSV in FILE; {name} as",
    "               in --plot=; - for standard output",
    "  --points-label=label",
    "               the figure labels the points with their label column instead",
    "               of log10 of the measured strain rate",
    "  --set KEY=VALUE",
    "               a parameter or variable of the data set for this run only",
    "               (also --set=KEY=VALUE; may be given again), e.g. --set",
    "               KorGsz=10; KEY as in the data file, case as written there;",
    "               marked (--set) in the listing; saved only if you save the",
    "               data set in an interactive pass, like an edited value",
    "  --all        every material of the data file in one fast run (implies /f);",
    "               --plot=, --data=, --figure=, --points-report= and /w: need",
    "               {name}; a table of the materials, their exit codes and files",
    "               at the end",
    "  --help       this text",
    "  --version    the suite's version and the program's own banner line",
    "  --init-data  copy the installed data files into the current folder",
    "",
    "Keeping and printing a map: --plot= writes the map as the screen shows it;",
    "print the PNG or SVG with any image viewer. For papers and talks, --figure=",
    "draws the map afresh at print quality: PDF or SVG lines and text at any",
    "scale, or a PNG at --dpi=, on a page of --figure-size=; an .html figure is",
    "a page that reads every rate under the pointer. /o and /c draw in two",
    "colours, black on white once printed. /l: sends the input-data listing to",
    "the print spooler (lp or lpr; without one it goes to the file LPT1.PRN).",
};

// Why a program that keeps its maps only as the screen shows them refuses
// an option of korvel's (korv).
const char kNoRateAxis[] =
    "this program draws the stress/temperature map alone (its data sets have no"
    " strain-rate axis or temperature contours)";
// The reason for refusing --set.
const char kNoSet[] =
    "this program takes its data sets as the data file has them (its edit pages"
    " change a value for a run)";
// The reason for refusing --all.
const char kNoBatch[] =
    "this program draws one material a run (run it once for each)";
// Shared by --figure=, --dpi= and --figure-size=, so all three are refused with one reason.
const char kNoFigure[] =
    "this program draws the screen's map alone (its data sets and simpler physics have"
    " no figure)";

// Shared by --points=, --points-report= and --points-label=.
const char kNoPoints[] =
    "this program draws the screen's map alone (its data sets and simpler physics are"
    " not held against measurements)";

// Any non-empty name is taken with no check of its extension. A later --points= replaces an
// earlier one.
std::string read_points_file(const std::string& file, LongOptions& out) {
  if (file.empty()) return "the points file needs a name";
  out.points_file = file;
  return "";
}

// Appended, so several reports may be asked for. Only the empty name is refused.
std::string read_points_report(const std::string& file, LongOptions& out) {
  if (file.empty()) return "the report needs a name";
  out.points_reports.push_back(file);
  return "";
}

// The match is case-sensitive. "rate" sets the flag back to false, so of "--points-label=label
// --points-label=rate" the last one counts.
std::string read_points_label(const std::string& text, LongOptions& out) {
  if (text != "label" && text != "rate") return "the points are labelled by \"label\" or \"rate\"";
  out.point_labels_given = text == "label";
  return "";
}

// read_set_value does the parsing and gives the reason. The value is appended only when the reason
// is empty, so a refused --set adds nothing.
std::string read_set(const std::string& text, LongOptions& out) {
  SetValue value;
  std::string why = read_set_value(text, value);
  if (why.empty()) out.set_values.push_back(value);
  return why;
}

// The value is ignored. Because the table marks --all as taking none, "--all=x" never reaches here
// and is refused as unknown.
std::string read_all(const std::string&, LongOptions& out) {
  out.all = true;
  return "";
}

// These bounds must agree with read_dpi's refusal text and the help lines, which write them out as
// numbers.
constexpr int kMinDpi = 30, kMaxDpi = 2400;
// Below 80 x 60 mm the axes' numbers and titles leave no room for the map.
constexpr double kMinFigureWidth = 80, kMinFigureHeight = 60, kMaxFigureMm = 1000;

// Each reader takes an option's value into `out`, or says why it refuses it.
std::string read_plot_file(const std::string& file, LongOptions& out) {
  // image_format_for decides by the name's ending. The tests show "Copper.SVG" taken and
  // ".png.txt" refused, so only the last extension counts, in any case.
  if (!platform::image_format_for(file)) return "the plot file's name must end in .png or .svg";
  out.plot_files.push_back(file);
  return "";
}

// A flag: takes_value is false in the table, so the value is always empty.
std::string read_rate_map(const std::string&, LongOptions& out) {
  out.rate_map = true;
  return "";
}

// The name is kept as written, "-" and "{name}" included. Those are read later by the code that
// writes the CSV.
std::string read_data_file(const std::string& file, LongOptions& out) {
  if (file.empty()) return "the data file needs a name";
  out.data_files.push_back(file);
  return "";
}

// figure_format_for refuses "{name}" and ".pdf" as well as unknown extensions, as the tests show.
std::string read_figure_file(const std::string& file, LongOptions& out) {
  if (!figure::figure_format_for(file)) return "the figure file must end in .pdf, .svg, .png or .html";
  out.figure_files.push_back(file);
  return "";
}

// A whole number written in digits alone, nothing else.
std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  // Requiring a leading digit refuses "-300", "+300" and " 300". from_chars would accept the minus
  // sign.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text such as "300.0", "72dpi" or "3e2". The error check refuses
  // numbers past int's range, such as "9999999999".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The number is stored only when it lies from 30 to 2400 inclusive. A later --dpi= replaces an
// earlier one.
std::string read_dpi(const std::string& text, LongOptions& out) {
  std::optional<int> dpi = whole_number(text);
  if (!dpi || *dpi < kMinDpi || *dpi > kMaxDpi)
    return "the dots per inch must be a whole number from 30 to 2400";
  out.figure.dpi = *dpi;
  return "";
}

// Millimetres from `least` to the largest size, written as digits with at most
// one decimal point between them ("88.5"; not ".5", "88." or "1e2").
std::optional<double> millimetres(std::string_view text, double least) {
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  // A digit at each end refuses ".5", "88.", "-160" and words like "inf" before any conversion.
  if (text.empty() || !digit(text.front()) || !digit(text.back())) return std::nullopt;
  if (std::count(text.begin(), text.end(), '.') > 1) return std::nullopt;
  // Only digits and dots may appear, so exponent forms such as "1e2" are refused even though
  // from_chars would read them.
  if (!std::all_of(text.begin(), text.end(), [&](char c) { return digit(c) || c == '.'; })) return std::nullopt;
  double mm = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), mm);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // `least` differs by axis: 80 for the width and 60 for the height. So "79.9x120" is refused, but
  // "80x60" is taken.
  if (mm < least || mm > kMaxFigureMm) return std::nullopt;
  return mm;
}

std::string read_figure_size(const std::string& text, LongOptions& out) {
  const std::string_view size = text;
  // Splits at the first 'x' or 'X'. In "160x120x3" the height text "120x3" fails the character
  // check. In "160xx120" the height text "x120" fails the leading-digit check.
  const size_t x = size.find_first_of("xX");
  std::optional<double> width, height;
  if (x != std::string_view::npos) {
    width = millimetres(size.substr(0, x), kMinFigureWidth);
    height = millimetres(size.substr(x + 1), kMinFigureHeight);
  }
  // With no separator, neither side is read and both stay empty. The figure's size is written only
  // when both sides pass.
  if (!width || !height) return "the size must be WxH in mm (80x60 to 1000x1000)";
  out.figure.width = *width;
  out.figure.height = *height;
  return "";
}

// One row of kLongOptions. take matches an argument against `name` exactly or as "name=" followed
// by a value, so "--points" never swallows "--points-report=".
struct LongOption {
  const char* name;  // without "=VALUE"
  bool takes_value;  // "--name=VALUE"; otherwise "--name" alone
  // Why a program that takes the plot files alone refuses it; nullptr when
  // every program takes it.
  const char* korvel_only;
  // Stores the value into `out` and returns "", or returns the reason it refuses the value.
  std::string (*read)(const std::string& value, LongOptions& out);
};

// --help, --version and --init-data are answered before these are read.
const LongOption kLongOptions[] = {
    {"--plot", true, nullptr, read_plot_file},
    {"--rate-map", false, kNoRateAxis, read_rate_map},
    {"--data", true, kNoRateAxis, read_data_file},
    {"--figure", true, kNoFigure, read_figure_file},
    {"--dpi", true, kNoFigure, read_dpi},
    {"--figure-size", true, kNoFigure, read_figure_size},
    {"--points", true, kNoPoints, read_points_file},
    {"--points-report", true, kNoPoints, read_points_report},
    {"--points-label", true, kNoPoints, read_points_label},
    {"--set", true, kNoSet, read_set},
    {"--all", false, kNoBatch, read_all},
};

// Each help line goes through the console, then the program ends with exit_ok.
[[noreturn]] void show_help(platform::Console& console, const LongOptionTexts& texts) {
  for (const std::string& line : texts.help) console.writeln(line);
  exit_with_code(exit_ok);
}

// The suite's version line is always written; the banner line only when the texts give one.
[[noreturn]] void show_version(platform::Console& console, const LongOptionTexts& texts) {
  console.writeln(platform::suite_version_line(texts.program));
  if (!texts.banner.empty()) console.writeln(texts.banner);
  exit_with_code(exit_ok);
}

// The line that says why, cut at blanks to the console's width.
[[noreturn]] void refuse(platform::Console& console, const std::string& line) {
  // Wrapped one column short of the console's width. The test with "--rate-map" shows the reason
  // breaking after "its data sets".
  for (const std::string& part : console::wrap_words(line, platform::Console::kWidth - 1))
    console.writeln(part);
  exit_with_code(exit_command_line_error);
}

// The value of "--option=VALUE" ("" for "--option" alone), or nothing
// when arg is another option.
std::optional<std::string> option_value(const std::string& arg, const std::string& option) {
  // The argument exactly equal to the option's name gives "". A reader that needs a value then
  // refuses it, as "--plot" and "--data" are.
  if (arg == option) return "";
  // A prefix test for the name followed by '='. "--plots=a.png" does not start with "--plot=", so
  // it matches no entry.
  if (arg.rfind(option + "=", 0) == 0) return arg.substr(option.size() + 1);
  return std::nullopt;
}

// "--" alone counts as a long option and ends as unknown.
bool is_long_option(const std::string& arg) { return arg.rfind("--", 0) == 0; }

// Takes a "--" argument other than --help and --version into `out`; returns
// why it is refused, empty when it is taken. `more` tells whether korvel's
// options beyond the plot files are known (--rate-map, --data=, the figure
// options and --init-data).
std::string take(const std::string& arg, bool more, LongOptions& out) {
  // Taken with nothing stored: parse has already copied the data and ended the program when the
  // texts allow --init-data. Without `more`, it falls through to unknown.
  if (more && arg == "--init-data") return "";
  // The argument as the refusal quotes it: a value of any length is cut.
  const std::string shown = console::shortened(arg, 60);
  for (const LongOption& option : kLongOptions) {
    std::optional<std::string> value = option_value(arg, option.name);
    // A flag given a value, such as "--rate-map=1", skips its entry and ends as unknown.
    if (!value || (!option.takes_value && arg != option.name)) continue;
    // Checked before reading, so a program without `more` refuses "--dpi=72" with its own reason
    // and never judges the value.
    if (!more && option.korvel_only) return shown + ": " + option.korvel_only;
    std::string why = option.read(*value, out);
    return why.empty() ? "" : shown + ": " + why;
  }
  return shown + ": unknown option (--help lists the options)";
}

// A PNG figure that would need more memory than a figure may take, at the
// last --dpi= and --figure-size=: refused at the start, not after the map.
std::string check_png_figures(const LongOptions& out) {
  // Checked only when at least one figure file ends in .png. PDF, SVG and HTML figures take any
  // size within the option limits.
  const bool png = std::any_of(out.figure_files.begin(), out.figure_files.end(), [](const std::string& file) {
    return figure::figure_format_for(file) == figure::FigureFormat::png;
  });
  if (!png) return "";
  // Runs after every option is read, so it judges the last --dpi= and --figure-size=, whatever
  // their order.
  const std::string why = figure::png_size_refusal(out.figure);
  if (why.empty()) return "";
  char size[64];
  // %g writes 88.5 as "88.5" and 160 as "160". Within the option limits the text stays far under
  // 64 characters.
  std::snprintf(size, sizeof size, "--dpi=%d --figure-size=%gx%g: ", out.figure.dpi, out.figure.width,
                out.figure.height);
  return size + why;
}

// Reads the options in their order: --help and --version are answered at
// once, a refused option ends the program.
void parse(platform::Console& console, const LongOptionTexts& texts, const std::vector<std::string>& args,
           LongOptions& out, bool more) {
  // The joined arguments are used, so a --set value is not looked at as an argument of its own.
  for (const std::string& arg : join_set_arguments(args)) {
    // Material names and slash options are left to the command line's own parser.
    if (!is_long_option(arg)) continue;
    if (arg == "--help") show_help(console, texts);
    if (arg == "--version") show_version(console, texts);
    if (texts.init_data && arg == "--init-data") init_data();
    // The first refusal ends the program. Later arguments, an --help among them, are never read.
    if (std::string why = take(arg, more, out); !why.empty()) refuse(console, why);
  }
  // After the loop, so one refusal covers the final settings rather than each intermediate one.
  if (std::string why = check_png_figures(out); !why.empty()) refuse(console, why);
}

}  // namespace

// Only "--set" with a following argument is joined. A trailing "--set" stays alone and is refused
// for lacking KEY=VALUE.
std::vector<std::string> join_set_arguments(const std::vector<std::string>& args) {
  std::vector<std::string> joined;
  for (size_t i = 0; i < args.size(); ++i) {
    // The next argument is consumed whatever it is, so i skips it in the loop.
    if (args[i] == "--set" && i + 1 < args.size())
      joined.push_back("--set=" + args[++i]);
    else
      joined.push_back(args[i]);
  }
  return joined;
}

// The help text is the command line's usage lines, one empty line, then korvel's option lines.
LongOptionTexts korvel_long_option_texts(const BuildConfig& build) {
  LongOptionTexts texts;
  texts.help = usage_lines();
  texts.help.emplace_back();
  texts.help.insert(texts.help.end(), std::begin(kKorvelHelpLines), std::end(kKorvelHelpLines));
  texts.program = build.diagnostic ? "korvel-diag" : "korvel";
  texts.init_data = true;
  // The diagnostic build's compile options follow in parentheses, as "(+Debug+Contour+CntrFix)" in
  // the test. Nothing is added when they are empty.
  texts.banner = std::string(kProgramName) + " v" + kVersion + " " + kBuildDate;
  if (*build.compile_options) texts.banner += std::string(" (") + build.compile_options + ")";
  return texts;
}

void answer_help_or_version(platform::Console& console, const LongOptionTexts& texts,
                            const std::vector<std::string>& args) {
  // Left to right, as they are read: an option refused before --help is
  // refused later, in its place among the command line's checks.
  for (const std::string& arg : join_set_arguments(args)) {
    if (!is_long_option(arg)) continue;
    if (arg == "--help") show_help(console, texts);
    if (arg == "--version") show_version(console, texts);
    if (texts.init_data && arg == "--init-data") init_data();
    // Values are read into this throwaway and dropped; parse_long_options reads them again later.
    LongOptions ignored;
    // A refusable argument stops the search silently. Its refusal, and any --help after it, is
    // left to parse_long_options.
    if (!take(arg, texts.init_data, ignored).empty()) return;
  }
}

void answer_help_or_version(platform::Console& console, const BuildConfig& build,
                            const std::vector<std::string>& args) {
  answer_help_or_version(console, korvel_long_option_texts(build), args);
}

// `more` is true: korvel takes every option in the table.
void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, LongOptions& options) {
  parse(console, korvel_long_option_texts(build), args, options, true);
}

void parse_long_options(platform::Console& console, const BuildConfig& build,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files) {
  parse_long_options(console, korvel_long_option_texts(build), args, plot_files);
}

// `more` is false, so every table option with a korvel_only reason is refused. The plot files are
// appended to the caller's vector, not put in its place.
void parse_long_options(platform::Console& console, const LongOptionTexts& texts,
                        const std::vector<std::string>& args, std::vector<std::string>& plot_files) {
  LongOptions options;
  parse(console, texts, args, options, false);
  plot_files.insert(plot_files.end(), options.plot_files.begin(), options.plot_files.end());
}

}  // namespace control
