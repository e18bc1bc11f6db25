// Choosing the isomechanical class on screen, on row 5 of the first
// parameter page.
#pragma once

#include "material/data_set.h"
#include "platform/io.h"

namespace editing {

// The classes TAB and Shift-TAB step through form the ring 1..21; class 0
// (imc_error) is never chosen. From 0, or a number outside the ring, TAB
// gives 1 and Shift-TAB gives 21.
int next_class(int class_number);
int previous_class(int class_number);

// TAB and Shift-TAB (or Ctrl-O) step the class shown at (43, 5); RETURN
// takes it, sets the class of `data` and parameter 0 to the IMC number that
// stands for it. Other keys are ignored; control-C ends the program.
void choose_class(platform::Io& io, material::MaterialDataSet& data);

}  // namespace editing
