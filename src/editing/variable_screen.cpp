#include "editing/variable_screen.h"

#include "editing/data_lines.h"
#include "editing/prompts.h"
#include "material/ranges.h"
#include "material/screen.h"
#include "material/tables.h"

namespace editing {
namespace {

constexpr int kRowOffset = 4;  // variable i stands on row i + 4

// One editing pass: the working limits, then one line's value (0 for the
// default). The limits come first, so the value entered in the last pass
// reaches the save unlimited; the data check limits it later.
void edit_variable_line(EditContext& context, material::MaterialDataSet& data) {
  platform::Console& console = context.io.console;
  limit_variables_on_screen(console, data, kValueColumn, kRowOffset, platform::light_grey);
  material::show_message(console, platform::white,
                         "              LINE  NUMBER  FOR  EDITING  .... ");
  const int index = read_line_number(context.io, 1, material::kVariableCount);
  const material::QuantityInfo info = material::variable_info(index);
  const int row = index + kRowOffset;
  write_data_line(console, row, index, info, data.variables[index], platform::light_grey,
                  platform::light_grey);
  console.gotoxy(1, material::kMessageRow);
  console.text_color(platform::yellow);
  console.write(value_prompt(index, info));
  console.text_color(platform::red);
  data.variables[index] = read_value(context.io);
  if (data.variables[index] == 0)
    data.variables[index] = material::variable_range(data, index).default_value;
  write_data_line(console, row, index, info, data.variables[index], platform::white,
                  platform::light_grey);
  console.text_color(platform::yellow);
}

}  // namespace

void show_variable_screen(EditContext& context, const material::MaterialDataSet& data) {
  open_screen(context, "      INPUT VARIABLES FOR   " + context.material_name + "    " +
                           date_text(context));
  for (int index = 1; index <= material::kVariableCount; ++index)
    write_data_line(context.io.console, index + kRowOffset, index, material::variable_info(index),
                    data.variables[index], platform::yellow, platform::yellow);
}

void edit_variables(EditContext& context, material::MaterialDataSet& data) {
  show_variable_screen(context, data);
  if (ask_edit_yes(context)) {
    do {
      edit_variable_line(context, data);
    } while (!is_yes(ask_finished(context)));
    if (is_yes(ask_save(context)))
      material::save_variables(context.io.console, context.files.parameters, data,
                               context.material_name);
  }
  context.io.console.text_background(platform::black);
  context.io.console.gotoxy(1, 2);
}

}  // namespace editing
