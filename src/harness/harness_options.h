// The harness's command line: the options of the map program's front end in
// an earlier form, with the data-set files checked as they are named.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace harness {

// Longest data name, listing file name or plot-file name.
constexpr size_t kMaxNameLength = 30;

struct PlotFileRequest {
  bool requested = false;
  std::string file_name;
};

struct HarnessOptions {
  std::string data_name;       // path and name of a data set, without suffix
  bool name_given = false;     // a data name whose two files exist was accepted
  bool fast_run = false;       // recorded only
  bool demo_pause = false;     // implies fast_run
  bool stress_map = true;      // recorded only
  bool temperature_map = true; // recorded only
  bool print_listing = false;  // recorded only
  bool file_listing = false;
  std::string listing_file_name;
  bool olivetti_plot = false;  // recorded only
  // /sl: /sg: /tl: /tg: (l a PIC file, g an HPGL file), always refused.
  PlotFileRequest stress_pic, stress_hpgl, temperature_pic, temperature_hpgl;
  bool data_check_warning = false;  // nothing in the harness sets it
};

// Reads the arguments (without the program's own name) into `options`.
// `program_name` is the six-character name of the usage text. Ends the
// program (ProgramExit) with 1 after the usage or the exit-code list, 6 when
// a data set's file is missing, 7 for an over-long name or a plot-file
// option, 4 when the listing file cannot be created. Clears the screen at
// the end.
void parse_harness_command_line(platform::Console& console, std::string_view program_name,
                                const std::vector<std::string>& args, HarnessOptions& options);

}  // namespace harness
