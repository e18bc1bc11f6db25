/*
 * Reads the arguments of a run into RunOptions and ends the run early where an argument calls for
 * it. parse_command_line resets the options and walks the arguments in order: a word that is not
 * an option becomes the material name, and an option starting with "/" or "-" is read by its
 * second character. Help and the exit-code list end the run at once. Letters the map programs
 * share go through read_common_option and map_option. After the loop, refuse_unknown_material and
 * check_output_requests may still end the run, and only a run that passes both gets its screen
 * cleared.
 */
#include "control/options.h"

#include <cctype>

#include "control/exit_codes.h"
#include "control/file_tests.h"
#include "control/plot_files.h"
#include "control/standard_output.h"
#include "control/startup.h"
#include "control/version.h"
#include "console/text.h"
#include "material/catalogue.h"
#include "material/file_lines.h"

namespace control {
namespace {

// The second page of help, printed only after a key is pressed following the usage text.
const char* const kContactLines[] = {
    "  To keep a map: --plot=FILE writes it as a PNG image or an SVG",
    "  drawing ({name} in FILE stands for the material). To print: /l:<p>",
    "  sends the input-data listing to the print spooler; /o and /c draw",
    "  the map in two colours. --help lists every option.",
    "  Questions, faults and data sets: see the README.",
};

// Never returns: it ends with exit_information_only, so the caller's switch needs no break after
// it.
[[noreturn]] void show_help(platform::Io& io) {
  show_usage(io.console);
  io.console.writeln("press <space bar> for more...");
  // Any key continues, because the key read is not checked.
  io.keyboard.read_key();
  io.console.writeln();
  for (const char* line : kContactLines) io.console.writeln(line);
  exit_with_code(exit_information_only);
}

// A fast run asks nothing, so a material the parameter file does not hold
// cannot be chosen from the menu instead: the run ends (exit code 7) with a
// line naming it. A file that cannot be read is left to the start-up check.
void refuse_unknown_material(platform::Console& console, const RunOptions& options) {
  if (!options.fast_run || !options.name_given) return;
  std::optional<std::string> bytes = material::read_data_file(kParameterFile);
  std::string name = options.material_name;
  // The upper-cased copy is both looked up and named in the refusal line, so "copper" is reported
  // as "COPPER".
  console::upper_case(name);
  if (!bytes || material::material_on_file(*bytes, name)) return;
  const std::string line =
      std::string(kProgramName) + ": no material \"" + name + "\" in " + kParameterFile;
  console.release_screen();
  console.writeln(line);
  // The same line goes to standard error as well as the console, so it survives when the screen is
  // not seen.
  platform::copy_to_standard_error(line);
  exit_with_code(exit_command_line_error);
}

}  // namespace

void map_option(platform::Console& console, const std::vector<std::string>& banner,
                const std::string& arg, bool& map_flag, PlotFileRequest& pic,
                PlotFileRequest& hpgl) {
  // "/t" or "/s" alone changes nothing, and neither does "/s+": its third character is neither
  // "-", "l" nor "g", so the map flag keeps its default of true.
  if (arg.size() < 3) return;
  char third = arg[2];
  if (third == '-') {
    map_flag = false;
    return;
  }
  // Lower-cased so that "/TL:" and "/tl:" are read alike.
  char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(third)));
  if (kind != 'l' && kind != 'g') return;
  // The name starts after the fourth character, which is skipped without being checked. For
  // "/tl:x.pic" (9 characters), n is 5 and file_name is "x.pic".
  int n = static_cast<int>(arg.size()) - 4;
  // "/tl" or "/tl:" gives n of 0 or less and ends the run just as a name over 30 characters does.
  if (n < 1 || n > static_cast<int>(kMaxNameLength)) report_path_too_long(console, banner, arg);
  PlotFileRequest& request = kind == 'l' ? pic : hpgl;
  request.file_name = arg.substr(4);
  request.requested = true;
}

bool read_common_option(platform::Console& console, const std::vector<std::string>& banner,
                        const std::string& arg, RunOptions& options) {
  // Only the second character is read, so "/fast" counts as "/f". The caller guarantees that arg
  // holds at least two characters.
  switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
      case 'f':
        options.fast_run = true;
        break;
      case 'd':
        options.demo_pause = true;
        break;
      case 'o':
        options.olivetti_plot = true;
        break;
      case 'c':
        options.cga_plot = true;
        break;
      case 't':
        map_option(console, banner, arg, options.temperature_map, options.temperature_pic,
                   options.temperature_hpgl);
        break;
      case 's':
        map_option(console, banner, arg, options.strain_rate_map, options.strain_rate_pic,
                   options.strain_rate_hpgl);
        break;
      // parse_command_line ignores this result, so an unknown letter such as "/x" is passed over
      // without a message.
      default:
        return false;
  }
  return true;
}

void check_output_requests(platform::Console& console, const RunOptions& options,
                           const std::string& listing_label, bool standard_output_listing) {
  // Checked before the listing, so a plot-file option ends the run with exit_command_line_error
  // even when the listing name would also be refused.
  if (options.temperature_pic.requested || options.temperature_hpgl.requested ||
      options.strain_rate_pic.requested || options.strain_rate_hpgl.requested) {
    console.writeln("The PIC file and HPGL file options are not yet written.");
    exit_with_code(exit_command_line_error);
  }
  if (!options.file_listing) return;
  const std::string& name = options.listing_file_name;
  // Standard output cannot be refused or created, so "-" skips both checks when
  // standard_output_listing is set.
  if (standard_output_listing && name == kStandardOutputName) return;
  refuse_output_file(console, kListingKind, name);
  // The trial creation runs only where output_takes_trial allows it, and only after
  // refuse_output_file has let the name through.
  if (output_takes_trial(name) && cannot_create_file(name)) {
    console.writeln("ERROR: Cannot open an Output File");
    console.writeln(listing_label + options.listing_file_name);
    console.writeln("   /pg: phpgfilename:=");
    console.writeln("   /tg: thpgfilename:=");
    console.writeln("   /pl: ppicfilename:=");
    console.writeln("   /tg: tpicfilename:=");
    exit_with_code(exit_output_failed);
  }
}

void parse_command_line(platform::Io& io, const std::vector<std::string>& args, RunOptions& options) {
  platform::Console& console = io.console;
  // Reset first, so a second parse starts from the defaults rather than the earlier run's flags.
  options = RunOptions{};
  for (const std::string& arg : args) {
    // An empty argument is not an option: it takes the name path and is dropped as unstorable.
    bool is_option = !arg.empty() && (arg[0] == '/' || arg[0] == '-');
    if (!is_option) {
      if (arg.size() > kMaxNameLength) report_path_too_long(console, arg);
      // A name that could not be saved (blank, or more than one word) is
      // dropped, as one not on file is, and is not kept as the material
      // that "the same material" would save.
      const bool storable = material::storable_material_name(arg);
      // Each word overwrites the last, so the final word wins. An unstorable later word also
      // clears an earlier good name, as {"COPPER", "A\tB"} leaves none.
      options.material_name = storable ? arg : "";
      options.name_given = storable;
      continue;
    }
    // "--" options are this suite's own additions, read elsewhere.
    if (arg.size() < 2 || arg[1] == '-') continue;
    switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
      case 'h':
      case '?':
        // show_help never returns, so control never falls into the 'e' case.
        show_help(io);
      case 'e':
        show_exit_codes(console);
        exit_with_code(exit_information_only);
      case 'l': {
        options.print_listing = true;
        // A type letter is taken only when the argument is exactly four characters long. "/l:E"
        // gives 'E', while "/l:Epson" keeps the earlier type, which is 'O' by default.
        if (arg.size() == 4) options.printer_type = arg[3];
        char type = static_cast<char>(std::toupper(static_cast<unsigned char>(options.printer_type)));
        // Any letter other than E, L or O becomes 'O', so "/l:X" prints as ordinary.
        options.printer_type = (type == 'E' || type == 'L' || type == 'O') ? type : 'O';
        break;
      }
      case 'w': {
        // For "/w:out.lst", n is 7 and the name is "out.lst". "/w:" gives n of 0 and is ignored
        // without ending the run.
        int n = static_cast<int>(arg.size()) - 3;
        if (n > static_cast<int>(kMaxNameLength)) report_path_too_long(console, arg);
        if (n >= 1) {
          options.listing_file_name = arg.substr(3);
          options.file_listing = true;
        }
        break;
      }
      default:
        read_common_option(console, path_banner_lines(), arg, options);
        break;
    }
  }
  // Applied after the loop, so "/d" implies a fast run wherever it stands among the arguments.
  if (options.demo_pause) options.fast_run = true;
  // Before the listing's trial line: a refused run writes nothing.
  refuse_unknown_material(console, options);
  check_output_requests(console, options, "   /l:  listfilename:=", true);
  // Reached only when no check above has ended the run.
  console.clrscr();
}

}  // namespace control
