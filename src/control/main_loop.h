// The program's main routine: the command line, then one pass per map.
#pragma once

#include "control/program.h"

namespace control {

// Never returns: every way out ends the program with an exit code.
[[noreturn]] void main_loop(Program& program);

// The end after the last pass: unless it ended on control-C, the whole
// screen white on black and cleared; then exit code 2 after a data-check
// warning, else 0.
[[noreturn]] void end_main_loop(platform::Console& console, int key, bool data_check_warning);

}  // namespace control
