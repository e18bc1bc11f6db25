// The options of a run, as the command line sets them.
#pragma once

#include <string>
#include <vector>

#include "platform/io.h"

namespace control {

struct PlotFileRequest {
  bool requested = false;
  std::string file_name;
};

struct RunOptions {
  std::string material_name;   // at most 30 characters
  bool name_given = false;     // a name came from the command line, not used yet
  bool fast_run = false;       // no interaction with the user
  bool demo_pause = false;     // keep the finished plot 20 seconds; implies fast_run
  bool strain_rate_map = true;
  bool temperature_map = true;  // recorded only
  bool print_listing = false;
  char printer_type = 'O';      // O ordinary, E Epson, L laser
  bool file_listing = false;
  std::string listing_file_name;  // at most 30 characters
  bool olivetti_plot = false;     // 640x400
  bool cga_plot = false;          // 640x200
  // The plot-file options /tl: /tg: /sl: /sg:, always refused.
  PlotFileRequest temperature_pic, temperature_hpgl, strain_rate_pic, strain_rate_hpgl;
  bool data_check_warning = false;
};

constexpr size_t kMaxNameLength = 30;

// Reads the arguments (without the program name) into `options`. Ends the
// program (ProgramExit) with code 1 after help or the exit-code list, 7 for
// an over-long name or a plot-file option, 4 when the listing file must not
// be written or cannot be created ("/w:-" is the standard output). Clears
// the screen at the end.
void parse_command_line(platform::Io& io, const std::vector<std::string>& args, RunOptions& options);

// /t and /s: "-" clears the map flag; l or g names a plot file (an empty
// name or one over 30 characters ends the program with code 7, after the
// program's `banner`: report_path_too_long in exit_codes.h).
void map_option(platform::Console& console, const std::vector<std::string>& banner,
                const std::string& arg, bool& map_flag, PlotFileRequest& pic,
                PlotFileRequest& hpgl);

// The option letters both map programs read alike: f, d, o, c, t and s.
// Returns false for any other letter. `arg` starts with "/" or "-" and a
// letter; `banner` is the program's, for a plot-file name too long.
bool read_common_option(platform::Console& console, const std::vector<std::string>& banner,
                        const std::string& arg, RunOptions& options);

// The checks after the arguments: any plot-file option ends the program
// with code 7. A listing file that must not be written (one of the data
// files, a read-only file: output_refusal in file_tests.h) ends it with code
// 4 after a line naming it and saying why; one that cannot be created ends
// it with code 4 after the list of output names, whose first line is
// `listing_label` followed by the listing file's name. The trial creation
// leaves out a pipe or device, whose reader would take the trial line, and,
// with `standard_output_listing`, the name "-" (the standard output).
void check_output_requests(platform::Console& console, const RunOptions& options,
                           const std::string& listing_label, bool standard_output_listing = false);

}  // namespace control
