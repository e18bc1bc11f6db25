// korv's interactive screens: the title screen, the material menu, the
// yes/no questions of a pass, the edit pages of the parameters and
// variables, the class chooser and the entry of a new data set. Escape (as
// control-C through EscapeQuitsKeyboard) ends the program at any of them
// with exit code 0, discarding unsaved data.
#pragma once

#include <string_view>

#include "older/korv_program.h"

namespace older {

void show_korv_title_screen(KorvProgram& program);

// "CREATE OR READ A MATERIAL DATA SET": returns after Create (the new data
// set entered: the parameter screen and the variable screen, each saved
// on its own question), Read (a name from the catalogue, not yet read) or
// Same (also while no material is current: the pass goes on with the data
// set in memory, which has no name and is never saved), with the key as
// typed in program.menu_choice.
void korv_material_menu(KorvProgram& program);

// `question` at (1, 24) until Y, y, N or n is typed; true for Y or y.
bool ask_yes_no(platform::Io& io, std::string_view question);

// The parameter page and the variable page of the data set in memory,
// each with its line-number editing and save question (none for a data set
// without a name, which is never saved). A new n-plc rescales Srsplc; each
// editing pass of the variables starts with their working limits.
void edit_korv_parameters(KorvProgram& program);
void edit_korv_variables(KorvProgram& program);

// TAB steps the class forward through 1..20 and round to 1; Enter takes
// it and sets the IMC number for it.
int next_korv_class(int class_number);
void choose_korv_class(platform::Io& io, material::MaterialDataSet& data);

}  // namespace older
