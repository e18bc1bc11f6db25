// The two parameter pages of a material that has been read: page 0 with
// the class and parameters 1..16, page 1 with parameters 17..23.
#pragma once

#include "editing/edit_screens.h"

namespace editing {

// The page a parameter is shown on, and its row there.
int parameter_page(int index);
int parameter_row(int index);

void show_parameter_page(EditContext& context, const material::MaterialDataSet& data, int page);

}  // namespace editing
