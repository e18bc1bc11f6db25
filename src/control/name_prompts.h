// The prompts for a material's name on the catalogue screen, and the
// duplication of a material under a new name.
#pragma once

#include "control/program.h"

namespace control {

// The name field on row 19 for a material that is in the catalogue: asks
// again until the upper-cased name (its first 9 characters) is there, then
// makes it the current material name. Control-C ends the program with 0.
void enter_existing_name(Program& program);

// The name field for a new material, the blanks around it taken off: asks
// again, saying why, until it is one word without blanks or control
// characters (material::storable_material_name). A name
// that is already in the catalogue is only taken after the overwrite
// question "IS THIS CORRECT (Y/N) ?". Makes it the current material name
// and returns the answer, 'Y' for a name not yet in the catalogue, else the
// key as typed (Y, N, y or n); on N the caller asks for a name again.
char enter_new_name(Program& program);

// The same two prompts over the catalogue and the current name of any
// program.
void enter_existing_name(platform::Io& io, const material::MaterialCatalogue& catalogue,
                         std::string& material_name);
char enter_new_name(platform::Io& io, const material::MaterialCatalogue& catalogue,
                    std::string& material_name);

// Reads a material and saves its data set under a new name, which is added
// to the catalogue. The copy becomes the current material.
void duplicate_material(Program& program);

// Writes "      Enter  " and `what` in white, then `rest` in yellow, on
// the name prompt row (19).
void write_name_prompt(platform::Console& console, const char* what, const char* rest);

}  // namespace control
