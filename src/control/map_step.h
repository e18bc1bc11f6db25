// The map of the current material, from the physics to the text screen
// that follows it: the per-map constants, the listings and reports on the
// printer and in the listing file, the map itself, and the way back to the
// text screen.
#pragma once

#include <optional>
#include <string>

#include "control/program.h"

namespace control {

// One map of the data set in memory, under the current material name.
// Writes the listings that print_listing and file_listing ask for (with
// the low-temperature cutoff report and the report-mode data check, which
// may set data_check_warning), then shows the map, and ends on the text
// screen in white on black, with the diagnostic file closed and reopened
// for appending in the diagnostic build.
void draw_map(Program& program);

// Refuses a --plot=, --data= or --figure= file of the material's map that
// must not be written (a data file, a read-only file), before any of them
// is: a line naming it and the end of the program with exit code 4. Without
// a material, at the start, the names without "{name}".
void refuse_protected_map_files(Program& program, const std::optional<std::string>& material_name);

}  // namespace control
