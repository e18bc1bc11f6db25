// --set KEY=VALUE on any text. Properties:
// - a value taken has a key of the data file and a finite value (the IMC
//   number whole), and what the working limits change is said in lines
//   of bounded length;
// - a refusal is one line of bounded length, whatever the text holds.
#include <cmath>
#include <cstdint>
#include <string>

#include "console/text.h"
#include "control/set_values.h"
#include "material/tables.h"
#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  control::SetValue value;
  const std::string why = control::read_set_value(text, value);
  if (!why.empty()) {
    check(console::utf8_length(why) < 200, "a refusal of bounded length");
    check(why.find_first_of("\r\n") == std::string::npos, "a refusal on one line");
    return 0;
  }
  check(std::isfinite(value.value), "a finite value");
  if (value.variable) {
    check(material::find_variable_key(value.key) == value.index, "the variable of the key");
  } else {
    check(material::find_parameter_key(value.key) == value.index, "the parameter of the key");
    if (value.index == material::p_imc) check(value.value == std::floor(value.value), "a whole IMC number");
  }
  material::MaterialDataSet set;
  control::apply_set_parameters({value}, set);
  control::apply_set_variables({value}, set);
  for (const std::string& line : control::limited_set_values({value}, set, "COPPER")) {
    check(console::utf8_length(line) < 200, "a limit line of bounded length");
    check(line.find_first_of("\r\n") == std::string::npos, "a limit line on one line");
  }
  return 0;
}
