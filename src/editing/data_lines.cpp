/*
 * Builds and draws the labelled lines in which edit and entry screens show a parameter or a
 * variable, all starting with quantity_label, and opens a screen with its frame and title row.
 * edit_line_value ties these together for one value: it redraws the line as being edited, prompts
 * on the message row, reads a number, takes the default for 0 and redraws the line.
 * limit_variables_on_screen applies the working limits and rewrites only the variables they
 * changed, so the screen keeps matching the data.
 */
#include "editing/data_lines.h"

#include <cstdio>

#include "console/date_stamp.h"
#include "console/format.h"
#include "console/frame.h"
#include "editing/prompts.h"
#include "material/ranges.h"
#include "material/screen.h"

namespace editing {
namespace {

constexpr int kWindowWidth = 61;

std::string index_text(int index) {
  char text[16];
  // Right-aligned in three columns: 7 gives "  7", so the labels of indexes up to 999 line up.
  std::snprintf(text, sizeof text, "%3d", index);
  return text;
}

}  // namespace

std::string quantity_label(int index, const material::QuantityInfo& info) {
  return "  " + index_text(index) + "   " + std::string(info.description) + std::string(info.unit);
}

void write_data_line(platform::Console& console, int row, int index,
                     const material::QuantityInfo& info, double value, int label_colour,
                     int value_colour) {
  console.gotoxy(1, row);
  console.text_color(label_colour);
  console.write(quantity_label(index, info) + " =");
  console.text_color(value_colour);
  console::write_number(console, value);
}

void write_entry_line(platform::Console& console, int row, int index,
                      const material::QuantityInfo& info) {
  console.gotoxy(1, row);
  console.write(quantity_label(index, info) + "....");
}

std::string value_prompt(int index, const material::QuantityInfo& info) {
  return "  " + index_text(index) + "  " + std::string(info.description) + std::string(info.unit) +
         "  =  ";
}

void open_screen(EditContext& context, const std::string& heading) {
  open_screen(context.io.console, context.program_name, heading);
}

void open_screen(platform::Console& console, std::string_view program_name,
                 const std::string& heading) {
  console::draw_screen_frame(console);
  console.gotoxy(1, 2);
  // Row 2 is blanked first, so a shorter title leaves nothing of the one before.
  console.write(std::string(kWindowWidth, ' '));
  console.gotoxy(1, 2);
  // A long name given on the command line must not run into the frame.
  console.write((" " + std::string(program_name) + heading).substr(0, kWindowWidth));
}

std::string date_text(EditContext& context) {
  return console::make_date_stamp(context.io.clock).date_text;
}

double edit_line_value(platform::Io& io, int row, int index, const material::QuantityInfo& info,
                       double value, const std::function<double()>& default_value) {
  platform::Console& console = io.console;
  write_data_line(console, row, index, info, value, platform::light_grey, platform::light_grey);
  console.gotoxy(1, material::kMessageRow);
  console.text_color(platform::yellow);
  console.write(value_prompt(index, info));
  console.text_color(platform::red);
  double new_value = read_value(io);
  // 0 can never be stored as a value: it always means the default, which is computed only then,
  // from the data as they are at that moment.
  if (new_value == 0) new_value = default_value();
  write_data_line(console, row, index, info, new_value, platform::white, platform::light_grey);
  // Leaves the text yellow, the colour of the prompts that follow.
  console.text_color(platform::yellow);
  return new_value;
}

void limit_variables_on_screen(platform::Console& console, const material::TableSet& tables,
                               material::MaterialDataSet& data, int column, int row_offset,
                               int colour) {
  // The copy taken before limiting lets the loop redraw only the values that changed; index 0 is
  // never compared.
  const auto before = data.variables;
  material::limit_variables(tables, data);
  // The attribute is saved and restored, so the caller's colours survive the redraw.
  const int attr = console.text_attr();
  console.text_color(colour);
  for (int index = 1; index <= tables.variable_count; ++index) {
    if (data.variables[index] == before[index]) continue;
    // Example: with row_offset 4, variable 3 is redrawn on row 7.
    console.gotoxy(column, index + row_offset);
    console::write_number(console, data.variables[index]);
  }
  console.set_text_attr(attr);
}

}  // namespace editing
