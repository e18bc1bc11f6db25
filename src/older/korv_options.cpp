/*
 * Builds korv's banner, usage text, exit-code list and --help text, and reads its slash or
 * single-dash options into RunOptions. parse_korv_command_line resets the options and takes any
 * other argument as the material name. It handles /h, /e and /w itself and hands every other
 * option letter to control::read_common_option. It then checks the output requests, lets a demo
 * pause imply a fast run, and clears the screen.
 */
#include "older/korv_options.h"

#include <cctype>

#include "control/exit_codes.h"
#include "control/version.h"

namespace older {
namespace {

using control::exit_with_code;

const std::string kName = kKorvTitle;

// Declared noreturn on the understanding that report_path_too_long ends the program.
[[noreturn]] void path_too_long(platform::Console& console, const std::string& arg) {
  control::report_path_too_long(console, {korv_banner_line()}, arg);
}

}  // namespace

std::string korv_banner_line() {
  return kName + " " + kKorvBuildDate + " " + control::kNotice;
}

std::vector<std::string> korv_usage_lines() {
  return {
      " usage:  " + kName + " <path><dataname> <options>",
      " e.g.    " + kName + " \\source\\copper /f /w:\\op\\copper.lst /s-",
      "",
      " /h      help and information only",
      " /f      fast option, no interaction with user",
      " /e      display exit codes only",
      " /s      options for stress map:",
      "           /s+     produce a stress map (default)",
      "           /s-     do not produce a stress map at all",
      " /t      options for temperature map (as for /s)",
      " /w      produce a listing to the printer",
      " /w:<fn> sends the listing to a file instead of the printer",
      "         (<fn> denotes full path & filename)",
      " /o  /c  produces an Olivetti or CGA plot",
      "",
  };
}

std::vector<std::string> korv_exit_code_lines() {
  std::vector<std::string> lines = control::exit_code_lines();
  // Entry 2 of the shared list is replaced with korv's own wording for code 2.
  lines[2] = "2       Ran but input data gives cause for concern";
  return lines;
}

control::LongOptionTexts korv_long_option_texts() {
  // The --help text starts with the usage lines; the lines below are appended to it.
  control::LongOptionTexts texts{korv_usage_lines(), "korv", korv_banner_line()};
  for (const char* line : {
           "  --plot=FILE  keep each finished map in FILE: a PNG image (.png) or an",
           "               SVG drawing (.svg); {name} stands for the material's name",
           "  --help       this text",
           "  --version    the suite's version and the program's own banner line",
           "",
           "Keeping and printing a map: --plot= writes the map as the screen shows it;",
           "print the PNG or SVG with any image viewer. The HARDCOPY question sends",
           "the input-data listing to the print spooler (lp or lpr; without one it",
           "goes to the file LPT1.PRN).",
       })
    texts.help.emplace_back(line);
  return texts;
}

void parse_korv_command_line(platform::Console& console, const std::vector<std::string>& args,
                             control::RunOptions& options) {
  // The options are reset first, so nothing from an earlier call survives.
  options = control::RunOptions{};
  for (const std::string& arg : args) {
    // An empty argument is not an option and so becomes the material name; a later name replaces
    // an earlier one.
    const bool is_option = !arg.empty() && (arg[0] == '/' || arg[0] == '-');
    if (!is_option) {
      if (arg.size() > control::kMaxNameLength) path_too_long(console, arg);
      options.material_name = arg;
      options.name_given = true;
      continue;
    }
    // "--" options are this suite's own additions, read elsewhere.
    if (arg.size() < 2 || arg[1] == '-') continue;
    // The option letter is matched in either case, so /W and /w are the same.
    switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
      case 'h':
        console.writeln(korv_banner_line());
        for (const std::string& line : korv_usage_lines()) console.writeln(line);
        // No break is needed, because the exit does not return.
        exit_with_code(control::exit_information_only);
      case 'e':
        console.writeln(korv_banner_line());
        control::show_exit_codes(console, korv_exit_code_lines());
        exit_with_code(control::exit_information_only);
      case 'w': {
        options.print_listing = true;
        // n is the length of the text after the first three characters. "/w:out.lst" gives 7 and a
        // listing file; "/w" gives -1 and "/w:" gives 0, both meaning the printer.
        const int n = static_cast<int>(arg.size()) - 3;
        if (n > static_cast<int>(control::kMaxNameLength)) path_too_long(console, arg);
        if (n >= 1) {
          // The first three characters, "/w:" in the usual form, are dropped to leave the file
          // name.
          options.listing_file_name = arg.substr(3);
          options.file_listing = true;
          options.print_listing = false;
        }
        break;
      }
      default:
        control::read_common_option(console, {korv_banner_line()}, arg, options);
        break;
    }
  }
  control::check_output_requests(console, options, "   /w:  listfilename:=");
  // A demo pause always implies a fast run, with no interaction.
  if (options.demo_pause) options.fast_run = true;
  console.clrscr();
}

}  // namespace older
