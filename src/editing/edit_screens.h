// The screens on which a material's data are looked at, edited and
// entered. Nothing reaches the data files unless the user answers the save
// prompt with Y; the data set in memory keeps the changes either way.
#pragma once

#include <string>
#include <string_view>

#include "material/data_files.h"
#include "material/data_set.h"
#include "material/table_set.h"
#include "platform/files.h"
#include "platform/io.h"

namespace editing {

inline constexpr std::string_view kEditDataQuestion = "               EDIT  THE  DATA ?    (Y/N) ";
inline constexpr std::string_view kSaveDataQuestion = "                 SAVE  THE  DATA ?    (Y/N) ";

// What the screens show and where a save goes.
struct EditContext {
  platform::Io io;
  std::string program_name;   // in the title rows, e.g. "KORVEL"
  std::string material_name;  // upper case
  material::DataFiles files;  // the parameter and reference files
  platform::TextWriter* diagnostic_file = nullptr;  // nullptr in the release build
  char last_key = 0;          // the last key of a yes/no prompt
  // Whose parameters and variables the screens show and save (korv has its
  // own), and the words of the questions whether to edit and to save.
  const material::TableSet* tables = &material::korvel_tables();
  std::string_view edit_question = kEditDataQuestion;
  std::string_view save_question = kSaveDataQuestion;
};

// The parameter pages, variable screen and reference screen of a material
// that has been read, each with its edit loop and save prompt.
// edit_variables and enter_new_variables show the variables of the
// context's tables; the others are korvel's.
void edit_parameters(EditContext& context, material::MaterialDataSet& data);
void edit_variables(EditContext& context, material::MaterialDataSet& data);
void edit_references(EditContext& context, material::MaterialDataSet& data);

// The entry screens of a new material, in this order.
void enter_new_parameters(EditContext& context, material::MaterialDataSet& data);
void enter_new_variables(EditContext& context, material::MaterialDataSet& data);
void enter_new_references(EditContext& context, material::MaterialDataSet& data);

}  // namespace editing
