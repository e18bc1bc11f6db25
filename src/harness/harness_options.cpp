#include "harness/harness_options.h"

#include <cctype>

#include "control/exit_codes.h"
#include "control/file_tests.h"
#include "control/plot_files.h"
#include "platform/output_files.h"
#include "harness/usage.h"

namespace harness {
namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// /s and /t: "-" clears the map flag; l or g names a plot file. Any other
// third character, "+" included, changes nothing.
void map_option(platform::Console& console, const std::string& arg, bool& map_flag,
                PlotFileRequest& pic, PlotFileRequest& hpgl) {
  if (arg.size() < 3) return;
  if (arg[2] == '-') {
    map_flag = false;
    return;
  }
  char kind = lower(arg[2]);
  if (kind != 'l' && kind != 'g') return;
  int n = static_cast<int>(arg.size()) - 4;
  if (n < 1 || n > static_cast<int>(kMaxNameLength)) report_path_too_long(console, arg);
  PlotFileRequest& request = kind == 'l' ? pic : hpgl;
  request.file_name = arg.substr(4);
  request.requested = true;
}

// /w asks for the printer, /w:<fn> for a file instead; the third character
// is not looked at.
void listing_option(platform::Console& console, const std::string& arg, HarnessOptions& options) {
  options.print_listing = true;
  int n = static_cast<int>(arg.size()) - 3;
  if (n > static_cast<int>(kMaxNameLength)) report_path_too_long(console, arg);
  if (n >= 1) {
    options.listing_file_name = arg.substr(3);
    options.file_listing = true;
    options.print_listing = false;
  }
}

// Both files of the data set must be readable, looked up exactly as named.
void data_name_argument(platform::Console& console, const std::string& arg, HarnessOptions& options) {
  if (arg.size() > kMaxNameLength) report_path_too_long(console, arg);
  options.data_name = arg;
  bool missing = false;
  for (const char* suffix : {".p", ".v"}) {
    if (control::readable_file_missing(arg + suffix)) {
      console.writeln("ERROR: " + arg + suffix + " does not exist");
      missing = true;
    }
  }
  if (missing) control::exit_with_code(control::exit_input_failed);
  options.name_given = true;
}

void option_argument(platform::Console& console, std::string_view program_name,
                     const std::string& arg, HarnessOptions& options) {
  // A lone "/" or "-" has no letter and, like an unknown letter, is ignored.
  if (arg.size() < 2) return;
  switch (lower(arg[1])) {
    case 'h':
      show_usage(console, program_name);
      control::exit_with_code(control::exit_information_only);
    case 'e':
      show_exit_codes(console);
      control::exit_with_code(control::exit_information_only);
    case 'f':
      options.fast_run = true;
      break;
    case 'd':
      options.demo_pause = true;
      break;
    case 'o':
      options.olivetti_plot = true;
      break;
    case 's':
      map_option(console, arg, options.stress_map, options.stress_pic, options.stress_hpgl);
      break;
    case 't':
      map_option(console, arg, options.temperature_map, options.temperature_pic,
                 options.temperature_hpgl);
      break;
    case 'w':
      listing_option(console, arg, options);
      break;
    default:
      break;
  }
}

// The listing file holds the one trial line naming it, written as the map
// programs write their listings: a data file, a read-only file or another
// user's link in a shared folder is refused with a line naming it (exit
// code 4); any other file is made whole beside the name and renamed onto
// it, so a listing already there stays until the new one is complete.
// False when the file cannot be made.
bool write_listing_file(platform::Console& console, const std::string& name) {
  control::refuse_output_file(console, control::kListingKind, name);
  std::string error;
  return platform::write_file(name, control::trial_line(name) + "\n", error);
}

}  // namespace

void parse_harness_command_line(platform::Console& console, std::string_view program_name,
                                const std::vector<std::string>& args, HarnessOptions& options) {
  options = HarnessOptions{};
  for (const std::string& arg : args) {
    if (!arg.empty() && (arg[0] == '/' || arg[0] == '-'))
      option_argument(console, program_name, arg, options);
    else
      data_name_argument(console, arg, options);
  }
  if (options.stress_pic.requested || options.stress_hpgl.requested ||
      options.temperature_pic.requested || options.temperature_hpgl.requested) {
    console.writeln("The PIC file and HPGL file options are not yet written.");
    control::exit_with_code(control::exit_command_line_error);
  }
  if (options.file_listing && !write_listing_file(console, options.listing_file_name)) {
    // The plot-file names are always empty here: a plot-file option ended
    // the run above.
    console.writeln("ERROR: Cannot open an Output File");
    console.writeln("   /w:  listfilename:=" + options.listing_file_name);
    console.writeln("   /pg: phpgfilename:=" + options.stress_hpgl.file_name);
    console.writeln("   /tg: thpgfilename:=" + options.temperature_hpgl.file_name);
    console.writeln("   /pl: ppicfilename:=" + options.stress_pic.file_name);
    console.writeln("   /tg: tpicfilename:=" + options.temperature_pic.file_name);
    control::exit_with_code(control::exit_output_failed);
  }
  if (options.demo_pause) options.fast_run = true;
  console.clrscr();
}

}  // namespace harness
