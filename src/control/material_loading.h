// Taking the lines of the material just read into its data set.
#pragma once

#include <string>
#include <string_view>

#include "control/program.h"
#include "material/data_set.h"
#include "material/stash.h"
#include "material/table_set.h"
#include "platform/console.h"

namespace control {

// material::load_parameters in `tables`. A material without a single line
// in the parameter file ends the program with exit code 7; a line naming
// the program, the material and the file ("KORVEL: no parameter lines for
// "NAME" in matlpars.dat") says why before it ends, on the terminal's
// ordinary screen, so that it stays there after the program has gone.
void load_parameters_or_say_why(platform::Console& console, const material::TableSet& tables,
                                material::MaterialDataSet& data, const material::Stash& stash,
                                std::string_view program_name, const std::string& material_name,
                                const std::string& parameter_file);

// The same for korvel's current material.
void load_material_parameters(Program& program);

}  // namespace control
