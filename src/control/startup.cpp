/*
 * Runs the program's start-up: init_utilities writes the banner and a free-memory report, pauses,
 * and in the diagnostic build opens the diagnostic file and writes its header lines. It then ends
 * the run if either data file cannot be read, and only after that fills every parameter and
 * variable with the marker value. fast_run_of_a_material works apart from that sequence: it scans
 * the command-line arguments to decide whether a fast run of a named material was asked for.
 * Failures end the program through exit_with_code with exit_output_failed.
 */
#include "control/startup.h"

#include <cctype>
#include <cstdio>

#include "control/exit_codes.h"
#include "control/file_tests.h"
#include "control/plot_files.h"
#include "material/catalogue.h"
#include "platform/memory.h"

namespace control {

std::string banner_line(const BuildConfig& build) {
  return std::string(kProgramName) + " v" + kVersion + " " + kBuildDate + " Compiler options:" +
         build.compile_options;
}

// The last non-option argument decides `named`, so a later argument that is not a storable name
// clears an earlier one. Example: {"COPPER", "/F"} gives true, {"/d"} alone gives false.
bool fast_run_of_a_material(const std::vector<std::string>& args) {
  bool fast = false, named = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--set NAME=VALUE" in two arguments: the value is no material.
    if (arg == "--set") {
      // Skips the value after --set so that NAME=VALUE is never taken for a material; a --set as
      // the last argument steps past the end and ends the loop.
      ++i;
      continue;
    }
    const bool is_option = !arg.empty() && (arg[0] == '/' || arg[0] == '-');
    if (!is_option) {
      named = material::storable_material_name(arg);
      continue;
    }
    // Long options and a lone "/" or "-" set nothing; only the letter after a single sign counts,
    // in either case, so "/F", "-d" and "/fast" all ask for a fast run.
    if (arg.size() < 2 || arg[1] == '-') continue;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1])));
    if (letter == 'f' || letter == 'd') fast = true;
  }
  return fast && named;
}

namespace {

void report_memory(platform::Console& console) {
  platform::MemoryReport memory = platform::measure_free_memory();
  char line[128];
  std::snprintf(line, sizeof line, "%8llu bytes (total) available, above this program",
                static_cast<unsigned long long>(memory.total_free));
  console.writeln(line);
  // The largest block is shown in whole kilobytes: 65536 bytes prints as 64.
  std::snprintf(line, sizeof line, "%5.0f    K     (largest contiguous block) available",
                static_cast<double>(memory.largest_block) / 1024.0);
  console.writeln(line);
}

}  // namespace

void start_diagnostic_file(platform::Console& console, platform::TextWriter& diagnostic_file) {
  // The name is checked before the file is opened, so a refused name never reaches
  // open_diagnostic_file.
  refuse_output_file(console, kDiagnosticKind, kDiagnosticFile);
  if (!open_diagnostic_file(diagnostic_file, false)) {
    console.writeln(" *** Cannot Open Debug File ***");
    exit_with_code(exit_output_failed);
  }
}

void init_utilities(platform::Io& io, const BuildConfig& build, platform::TextWriter& diagnostic_file,
                    material::MaterialDataSet& data_set) {
  platform::Console& console = io.console;
  console.writeln(banner_line(build));
  console.writeln(std::string("       ") + kNotice);
  report_memory(console);
  io.clock.pause(500);

  if (build.diagnostic) {
    start_diagnostic_file(console, diagnostic_file);
    diagnostic_file.write_line(std::string(kProgramName) + " v" + kVersion + " (" + kBuildDate + ")");
    diagnostic_file.write_line(std::string("(Compiler options:") + build.compile_options + ")");
    diagnostic_file.write_line(kNotice);
  }

  // Both files are checked and reported before the exit, so when both are missing the user sees
  // both messages.
  bool parameters_missing = readable_file_missing(kParameterFile);
  if (parameters_missing) console.writeln("***  DATA FILE matlpars.dat CANNOT BE FOUND !  ***");
  bool references_missing = readable_file_missing(kReferenceFile);
  if (references_missing) console.writeln("***  DATA FILE matlrefs.dat CANNOT BE FOUND !  ***");
  if (parameters_missing || references_missing) exit_with_code(exit_output_failed);

  // Comes after every way out, so a run that stops here never reaches it; the whole of both
  // containers takes the marker, index 0 included.
  data_set.parameters.fill(material::kMarker);
  data_set.variables.fill(material::kMarker);
}

}  // namespace control
