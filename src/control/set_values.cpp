#include "control/set_values.h"

#include <cmath>

#include "console/text.h"
#include "material/tables.h"

namespace control {
namespace {

// The IMC number picks a class by its whole value; a fraction would be
// rounded without the user knowing which class it became.
std::string check_imc(const SetValue& value) {
  if (value.variable || value.index != material::p_imc) return "";
  if (value.value != std::floor(value.value)) return "the IMC number must be a whole number";
  return "";
}

}  // namespace

std::string read_set_value(const std::string& text, SetValue& out) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return "give KEY=VALUE, e.g. --set KorGsz=100";
  SetValue value;
  value.key = text.substr(0, equals);
  const std::string number = text.substr(equals + 1);
  if (int p = material::find_parameter_key(value.key); p >= 0) {
    value.index = p;
  } else if (int v = material::find_variable_key(value.key); v >= 1) {
    value.variable = true;
    value.index = v;
  } else {
    return "no parameter or variable " + value.key + " (keys as in the data file)";
  }
  if (number.empty() || !console::parse_real(number, value.value) || number.front() == ' ' ||
      number.front() == '\t')
    return "the value of " + value.key + " is not a number: \"" + number + "\"";
  if (std::string why = check_imc(value); !why.empty()) return why;
  out = value;
  return "";
}

void apply_set_parameters(const std::vector<SetValue>& values, material::MaterialDataSet& data) {
  for (const SetValue& value : values) {
    if (value.variable) continue;
    data.parameters[value.index] = value.value;
    if (value.index == material::p_imc) data.isomechanical_class = material::class_from_imc(value.value);
  }
}

void apply_set_variables(const std::vector<SetValue>& values, material::MaterialDataSet& data) {
  for (const SetValue& value : values)
    if (value.variable) data.variables[value.index] = value.value;
}

material::ListingMarks listing_marks(const std::vector<SetValue>& values) {
  material::ListingMarks marks;
  for (const SetValue& value : values) {
    if (value.variable)
      marks.variables[value.index] = true;
    else
      marks.parameters[value.index] = true;
  }
  return marks;
}

}  // namespace control
