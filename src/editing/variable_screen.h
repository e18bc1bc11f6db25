// The screen of the map-control variables of a material that has been read.
#pragma once

#include "editing/edit_screens.h"

namespace editing {

// The variables of the context's tables (korvel's 1..14) on rows 5 on.
void show_variable_screen(EditContext& context, const material::MaterialDataSet& data);

}  // namespace editing
