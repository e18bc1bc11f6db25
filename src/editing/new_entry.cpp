// The entry screens of a new material: every value is asked for in turn,
// and a 0 takes the value's default at once, so each default sees the
// values entered before it.
#include "editing/new_entry.h"

#include <string>

#include "console/format.h"
#include "console/frame.h"
#include "editing/class_chooser.h"
#include "editing/data_lines.h"
#include "editing/prompts.h"
#include "editing/reference_editor.h"
#include "material/ranges.h"
#include "material/screen.h"
#include "material/tables.h"

namespace editing {
namespace {

constexpr int kBarWidth = 12;
constexpr int kLastOfFirstPart = 16;  // parameters 1..16 share the class's screen

// Reads a value on a white bar at the entry column of `row`.
double read_entry(platform::Io& io, int row) {
  platform::Console& console = io.console;
  console.text_background(platform::white);
  console.gotoxy(kEntryColumn, row);
  console.write(std::string(kBarWidth, ' '));
  console.gotoxy(kEntryColumn, row);
  console.text_color(platform::red);
  // The bar stays white while the number is typed; afterwards it is blanked on black, so
  // enter_value writes the result over a plain field.
  const double value = read_value(io);
  console.text_background(platform::black);
  console.gotoxy(kEntryColumn, row);
  console.write(std::string(kBarWidth, ' '));
  return value;
}

void enter_parameter(platform::Io& io, material::MaterialDataSet& data, int index, int row) {
  // The default is computed inside enter_value, only for a 0, from the data as filled so far, so
  // it can use the parameters entered before this one.
  data.parameters[index] =
      enter_value(io, row, [&] { return material::parameter_range(data, index).default_value; });
}

// Parameters 1..16 go on rows 6..21, under the class on row 5; from 17 on they go on the second
// page, 17 on row 5 and 23 on row 11.
int entry_row(int index) { return index <= kLastOfFirstPart ? index + 5 : index - 12; }

}  // namespace

void show_entry_title(EditContext& context, std::string_view heading) {
  open_screen(context, std::string(heading) + context.material_name + "  " + date_text(context));
}

void show_instruction(platform::Console& console, std::string_view text) {
  material::show_message(console, platform::white, text);
  console.text_color(platform::yellow);
}

void forget_parameters(material::MaterialDataSet& data) {
  // Starts at 1: parameter 0, the IMC number, is left for choose_class to set.
  for (int index = 1; index < material::kParameterCount; ++index)
    data.parameters[index] = material::kMarker;
}

double enter_value(platform::Io& io, int row, const std::function<double()>& default_value) {
  double value = read_entry(io, row);
  if (value == 0) value = default_value();
  io.console.gotoxy(kEntryColumn, row);
  io.console.text_color(platform::white);
  console::write_number(io.console, value);
  return value;
}

void enter_new_parameters(EditContext& context, material::MaterialDataSet& data) {
  platform::Console& console = context.io.console;
  show_entry_title(context, kNewFileHeading);

  // Cleared before any value is asked for, so no default can see a value of the material read
  // before.
  forget_parameters(data);
  // Starting from material::unknown, RETURN alone keeps that class, and TAB or Shift-TAB enter the
  // ring from it.
  data.isomechanical_class = material::unknown;
  console.gotoxy(1, 5);
  console.write("    0   Isomechanical Class:");
  console.gotoxy(43, 5);
  console.write(material::class_name(data.isomechanical_class));
  for (int index = 1; index <= kLastOfFirstPart; ++index)
    write_entry_line(console, entry_row(index), index, material::parameter_info(index));

  choose_class(context.io, data);
  show_instruction(console, "                     ENTER  PARAMETERS ");
  for (int index = 1; index <= kLastOfFirstPart; ++index)
    enter_parameter(context.io, data, index, entry_row(index));

  // The first part's lines are cleared inside this window, and the second part is listed in it
  // with rows counted from its top; standard_window restores the usual window before the values
  // are read at entry_row.
  console.window(10, 5, 70, 22);
  console.clrscr();
  console.text_color(platform::yellow);
  for (int index = kLastOfFirstPart + 1; index < material::kParameterCount; ++index)
    write_entry_line(console, index - kLastOfFirstPart, index, material::parameter_info(index));
  console::standard_window(console);
  for (int index = kLastOfFirstPart + 1; index < material::kParameterCount; ++index)
    enter_parameter(context.io, data, index, entry_row(index));

  // Saves only on a yes; otherwise the entered values stay in data and no file changes.
  if (is_yes(ask_save(context)))
    material::save_parameters(console, context.files.parameters, data, context.material_name);
}

void enter_new_variables(EditContext& context, material::MaterialDataSet& data) {
  const material::TableSet& tables = *context.tables;
  platform::Console& console = context.io.console;
  constexpr int kRowOffset = 4;
  show_entry_title(context, kNewFileHeading);
  for (int index = 1; index <= tables.variable_count; ++index)
    write_entry_line(console, index + kRowOffset, index, material::variable_info(tables, index));
  show_instruction(console, "                     ENTER  VARIABLES ");

  for (int index = 1; index <= tables.variable_count; ++index)
    data.variables[index] = enter_value(context.io, index + kRowOffset, [&] {
      return material::variable_range(tables, data, index).default_value;
    });
  // Limits are applied after every value has been entered, so a value entered or defaulted earlier
  // may still change; each changed value is redrawn in white at the entry column.
  limit_variables_on_screen(console, tables, data, kEntryColumn, kRowOffset, platform::white);

  if (is_yes(ask_save(context)))
    material::save_variables(tables, console, context.files.parameters, data,
                             context.material_name);
}

void enter_new_references(EditContext& context, material::MaterialDataSet& data) {
  show_entry_title(context, " Creating a new reference for ");
  show_instruction(context.io.console, "                     ENTER  REFERENCES ");
  // Cleared first, so no text of the material read before shows in the editor or gets saved.
  data.reference = material::ReferenceText{};
  edit_reference_text(context.io, data.reference);
  if (is_yes(ask_save(context)))
    material::save_references(context.io.console, context.files.references, data.reference,
                              context.material_name, context.diagnostic_file);
}

}  // namespace editing
