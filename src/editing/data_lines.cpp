#include "editing/data_lines.h"

#include <cstdio>

#include "console/date_stamp.h"
#include "console/format.h"
#include "console/frame.h"
#include "material/ranges.h"

namespace editing {
namespace {

constexpr int kWindowWidth = 61;

std::string index_text(int index) {
  char text[16];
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
  platform::Console& console = context.io.console;
  console::draw_screen_frame(console);
  console.gotoxy(1, 2);
  console.write(std::string(kWindowWidth, ' '));
  console.gotoxy(1, 2);
  // A long name given on the command line must not run into the frame.
  console.write((" " + context.program_name + heading).substr(0, kWindowWidth));
}

std::string date_text(EditContext& context) {
  return console::make_date_stamp(context.io.clock).date_text;
}

void limit_variables_on_screen(platform::Console& console, material::MaterialDataSet& data,
                               int column, int row_offset, int colour) {
  const auto before = data.variables;
  material::limit_variables(data);
  const int attr = console.text_attr();
  console.text_color(colour);
  for (int index = 1; index <= material::kVariableCount; ++index) {
    if (data.variables[index] == before[index]) continue;
    console.gotoxy(column, index + row_offset);
    console::write_number(console, data.variables[index]);
  }
  console.set_text_attr(attr);
}

}  // namespace editing
