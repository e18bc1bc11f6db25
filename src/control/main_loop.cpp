#include "control/main_loop.h"

#include "control/exit_codes.h"

namespace control {

void main_loop(Program& program) {
  parse_command_line(program.io, program.arguments, program.options);
  exit_with_code(exit_ok);
}

}  // namespace control
