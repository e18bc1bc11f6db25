// The pieces of the entry screens of a new material that a program with a
// layout of its own (korv) shares.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "editing/edit_screens.h"
#include "material/data_set.h"
#include "platform/io.h"

namespace editing {

// The heading of the parameter and variable entry screens, which the
// material's name and the date follow.
inline constexpr std::string_view kNewFileHeading = "    Creating a new file for   ";

// The frame and the title row: the program's name, `heading`, the
// material's name, two blanks and the date.
void show_entry_title(EditContext& context, std::string_view heading);

// What to do next, in white on the message row; yellow text after it.
void show_instruction(platform::Console& console, std::string_view text);

// Every parameter 1.. made unusable, so that no value of an earlier
// material reaches a default of the new one: BdyD0 comes before Omega and
// takes Omega's default for the class while Omega holds none.
void forget_parameters(material::MaterialDataSet& data);

// Reads a value on a white bar at the entry column of `row`, 0 standing for
// `default_value()`, and shows it in white in place of the bar. Returns it;
// storing it is the caller's. Control-C ends the program.
double enter_value(platform::Io& io, int row, const std::function<double()>& default_value);

}  // namespace editing
