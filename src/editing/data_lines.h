// The lines in which the edit and entry screens show a parameter or a
// variable, the title row those screens open with, and the message-row
// label of a value being typed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "editing/edit_screens.h"
#include "material/data_set.h"
#include "material/tables.h"
#include "platform/console.h"

namespace editing {

// Where the value of a data line starts, and where an entry line's value
// is typed.
constexpr int kValueColumn = 49;
constexpr int kEntryColumn = 47;

// Two blanks, the index in 3 columns, three blanks, description and unit:
// the 46 characters every data and entry line starts with.
std::string quantity_label(int index, const material::QuantityInfo& info);

// The label, " =" and the value in 10 columns from (1, row); the label in
// `label_colour`, the value in `value_colour`.
void write_data_line(platform::Console& console, int row, int index,
                     const material::QuantityInfo& info, double value, int label_colour,
                     int value_colour);

// The label followed by the "...." that holds the place of a value to enter.
void write_entry_line(platform::Console& console, int row, int index,
                      const material::QuantityInfo& info);

// The label of a value being typed on the message row: two blanks, the
// index in 3 columns, two blanks, description, unit and "  =  ".
std::string value_prompt(int index, const material::QuantityInfo& info);

// Edits the value of the data line on `row`, which shows `value`: the line
// rewritten in light grey as the one being edited, its label on the message
// row in yellow and a number read after it in red, 0 standing for
// `default_value()`; then the line with its label in white and the new
// value in light grey, and yellow text. Returns the new value; storing it
// is the caller's. Control-C in the field ends the program.
double edit_line_value(platform::Io& io, int row, int index, const material::QuantityInfo& info,
                       double value, const std::function<double()>& default_value);

// The standard frame with a title row of a blank, the program's name and
// `heading`, cut to the width of the window.
void open_screen(EditContext& context, const std::string& heading);
void open_screen(platform::Console& console, std::string_view program_name,
                 const std::string& heading);

// Today's date as title rows show it.
std::string date_text(EditContext& context);

// Applies the working limits of the variables of `tables` and shows every
// value they changed, in `colour` at `column` of row index + `row_offset`,
// so the screen keeps showing what is stored.
void limit_variables_on_screen(platform::Console& console, const material::TableSet& tables,
                               material::MaterialDataSet& data, int column, int row_offset,
                               int colour);

}  // namespace editing
