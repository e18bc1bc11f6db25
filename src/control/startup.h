// What the program does before its main loop: banner, memory report, the
// diagnostic file, the check for the two data files, the marker values.
#pragma once

#include <string>
#include <vector>

#include "control/version.h"
#include "material/data_set.h"
#include "platform/files.h"
#include "platform/io.h"

namespace control {

// The names of the two material data files, in the current directory.
inline constexpr const char* kParameterFile = "matlpars.dat";
inline constexpr const char* kReferenceFile = "matlrefs.dat";
inline constexpr const char* kDiagnosticFile = "debug.txt";

// Runs the start-up steps in their order. In the diagnostic build it opens
// `diagnostic_file` ("debug.txt") with its three header lines. Ends the
// program with code 4 when that file cannot be created or a data file is
// missing. Leaves every parameter and variable at the marker value.
void init_utilities(platform::Io& io, const BuildConfig& build, platform::TextWriter& diagnostic_file,
                    material::MaterialDataSet& data_set);

// Opens the diagnostic file "debug.txt" afresh (open_diagnostic_file in
// file_tests.h). A name that must not be written (a link to a data file)
// is refused with a line naming it; a file that cannot be opened ends the
// run with " *** Cannot Open Debug File ***"; both with exit code 4.
void start_diagnostic_file(platform::Console& console, platform::TextWriter& diagnostic_file);

// Whether the arguments ask for a fast run (/f or /d) of a named material:
// a run whose results are files, which needs no screen to show them.
bool fast_run_of_a_material(const std::vector<std::string>& args);

// The banner's first line: name, version, build date and compile options.
std::string banner_line(const BuildConfig& build);

}  // namespace control
