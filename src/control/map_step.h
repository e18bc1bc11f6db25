// The map of the current material, from the physics to the text screen
// that follows it: the per-map constants, the listings and reports on the
// printer and in the listing file, the map itself, and the way back to the
// text screen.
#pragma once

#include "control/program.h"

namespace control {

// One map of the data set in memory, under the current material name.
// Writes the listings that print_listing and file_listing ask for (with
// the low-temperature cutoff report and the report-mode data check, which
// may set data_check_warning), then shows the map, and ends on the text
// screen in white on black, with the diagnostic file closed and reopened
// for appending in the diagnostic build.
void draw_map(Program& program);

}  // namespace control
