// The menus of the main loop: the material menu, the printout menu and the
// quit box.
#pragma once

#include "control/program.h"
#include "platform/console.h"

namespace control {

// "CREATE OR READ A MATERIAL DATA SET". Help (H), command-line help (A)
// and Duplicate (D) come back to the menu; the menu returns after Create
// (C: a name and the new data set entered), Read (R: a name from the
// catalogue, not yet read) or Same (S, also when no material is current),
// with the key as typed in program.menu_choice. Control-C ends the program
// with exit code 0.
void material_menu(Program& program);

// "SELECT TYPE OF PRINTOUT": N for no listing; O, E or L (or Y, taken as
// an ordinary listing) for a printed listing of that printer type.
void printout_menu(Program& program);

// Draws the quit box on the whole screen; the caller reads the key.
void quit_box(platform::Console& console);

}  // namespace control
