// Taking the lines of the material just read into its data set.
#pragma once

#include "control/program.h"

namespace control {

// material::load_parameters for the current material. A material without a
// single line in the parameter file ends the program with exit code 7; a
// line naming the material and the file says why before it ends.
void load_material_parameters(Program& program);

}  // namespace control
