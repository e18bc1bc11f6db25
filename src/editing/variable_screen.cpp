#include "editing/variable_screen.h"

#include "editing/data_lines.h"
#include "editing/prompts.h"
#include "material/data_files.h"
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
  const material::TableSet& tables = *context.tables;
  platform::Console& console = context.io.console;
  limit_variables_on_screen(console, tables, data, kValueColumn, kRowOffset, platform::light_grey);
  material::show_message(console, platform::white,
                         "              LINE  NUMBER  FOR  EDITING  .... ");
  const int index = read_line_number(context.io, 1, tables.variable_count);
  data.variables[index] = edit_line_value(
      context.io, index + kRowOffset, index, material::variable_info(tables, index),
      data.variables[index],
      [&] { return material::variable_range(tables, data, index).default_value; });
}

}  // namespace

void show_variable_screen(EditContext& context, const material::MaterialDataSet& data) {
  const material::TableSet& tables = *context.tables;
  open_screen(context, "      INPUT VARIABLES FOR   " + context.material_name + "    " +
                           date_text(context));
  for (int index = 1; index <= tables.variable_count; ++index)
    write_data_line(context.io.console, index + kRowOffset, index,
                    material::variable_info(tables, index), data.variables[index],
                    platform::yellow, platform::yellow);
}

void edit_variables(EditContext& context, material::MaterialDataSet& data) {
  show_variable_screen(context, data);
  edit_until_finished(
      context, [&] { edit_variable_line(context, data); },
      [&] {
        material::save_variables(*context.tables, context.io.console, context.files.parameters,
                                 data, context.material_name);
      });
  context.io.console.text_background(platform::black);
  context.io.console.gotoxy(1, 2);
}

}  // namespace editing
