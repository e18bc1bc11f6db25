// The program's main routine: the command line, then one pass per map.
#pragma once

#include "control/program.h"

namespace control {

// Never returns: every way out ends the program with an exit code.
[[noreturn]] void main_loop(Program& program);

}  // namespace control
