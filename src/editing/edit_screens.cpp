#include "editing/edit_screens.h"

namespace editing {

// Placeholders until the screens are built: the data stay as they are.
void edit_parameters(EditContext&, material::MaterialDataSet&) {}
void edit_variables(EditContext&, material::MaterialDataSet&) {}
void edit_references(EditContext&, material::MaterialDataSet&) {}
void enter_new_parameters(EditContext&, material::MaterialDataSet&) {}
void enter_new_variables(EditContext&, material::MaterialDataSet&) {}
void enter_new_references(EditContext&, material::MaterialDataSet&) {}

}  // namespace editing
