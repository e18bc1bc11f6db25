// The reference description of a material that has been read.
#pragma once

#include "editing/edit_screens.h"

namespace editing {

// The title and the whole text, light grey, on rows 4..22.
void show_reference_screen(EditContext& context, const material::MaterialDataSet& data);

}  // namespace editing
