/*
 * Reads --set KEY=VALUE arguments into SetValue records and applies them to a material data set.
 * read_set_value looks the key up among the parameters first, then among the variables, and then
 * checks the number. The two apply functions write the values in order, so a later value of a key
 * overwrites an earlier one. limited_set_values compares the data set with a copy passed through
 * material::limit_variables and reports the values the limits change. listing_marks flags the
 * listing lines that show given values.
 */
#include "control/set_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "console/text.h"
#include "material/ranges.h"
#include "material/tables.h"

namespace control {
namespace {

// The IMC number picks a class by its whole value; a fraction would be
// rounded without the user knowing which class it became.
std::string check_imc(const SetValue& value) {
  // Only the IMC parameter is checked; 2.5 is refused because its floor, 2, differs from it.
  if (value.variable || value.index != material::p_imc) return "";
  if (value.value != std::floor(value.value)) return "the IMC number must be a whole number";
  return "";
}

// Whether `text` is a number as parse_real reads it, but one beyond the
// range of a double.
bool beyond_range(const std::string& text) {
  const std::string number = console::trim(text);
  // A leading sign is skipped because from_chars does not take '+'. first stays 0 for an empty
  // text, and the first < size test keeps "" and a lone sign from counting.
  const size_t first = !number.empty() && (number[0] == '+' || number[0] == '-') ? 1 : 0;
  double value = 0;
  auto [end, error] = std::from_chars(number.data() + first, number.data() + number.size(), value);
  // The text counts only when it is read to its last character and is too large for a double:
  // "1e999" is beyond range, but "1e999x" is not.
  return first < number.size() && end == number.data() + number.size() && error == std::errc::result_out_of_range;
}

std::string shown(double value) {
  char text[32];
  // %.6g gives at most six significant figures, so 0.0001 and 10000 appear as written.
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

std::string read_set_value(const std::string& text, SetValue& out) {
  const size_t equals = text.find('=');
  // An '=' in the first place leaves no key, so "=5" is refused just like a text with no '='.
  if (equals == std::string::npos || equals == 0) return "give KEY=VALUE, e.g. --set KorGsz=100";
  SetValue value;
  value.key = text.substr(0, equals);
  const std::string number = text.substr(equals + 1);
  value.text = number;
  // A key found as a parameter is taken as one even if it is also a variable; only a variable
  // result of 1 or more is accepted.
  if (int p = material::find_parameter_key(value.key); p >= 0) {
    value.index = p;
  } else if (int v = material::find_variable_key(value.key); v >= 1) {
    value.variable = true;
    value.index = v;
  } else {
    return "no parameter or variable " + console::shortened(value.key) + " (keys as in the data file)";
  }
  const std::string quoted = "\"" + console::shortened(number) + "\"";
  // Empty values and values that start with a blank or tab are refused before parse_real is tried.
  if (number.empty() || number.front() == ' ' || number.front() == '\t')
    return "the value of " + value.key + " is not a number: " + quoted;
  if (!console::parse_real(number, value.value)) {
    // The range is checked only after parse_real fails, so a number such as "1e400" gets the more
    // specific message.
    if (beyond_range(number))
      return "the value of " + value.key + " is out of range: " + quoted + " is larger than any number the program holds";
    return "the value of " + value.key + " is not a number: " + quoted;
  }
  if (std::string why = check_imc(value); !why.empty()) return why;
  // `out` is written only after every check passes, so a refused text leaves the caller's value as
  // it was.
  out = value;
  return "";
}

void apply_set_parameters(const std::vector<SetValue>& values, material::MaterialDataSet& data) {
  for (const SetValue& value : values) {
    if (value.variable) continue;
    data.parameters[value.index] = value.value;
    // Setting the IMC number also sets the class again, so the two stay in step.
    if (value.index == material::p_imc) data.isomechanical_class = material::class_from_imc(value.value);
  }
}

void apply_set_variables(const std::vector<SetValue>& values, material::MaterialDataSet& data) {
  for (const SetValue& value : values)
    if (value.variable) data.variables[value.index] = value.value;
}

std::vector<std::string> limited_set_values(const std::vector<SetValue>& values,
                                            const material::MaterialDataSet& data, const std::string& material) {
  // The limits are applied to a copy, so `data` keeps the given values for comparison.
  material::MaterialDataSet limited = data;
  material::limit_variables(limited);
  std::vector<std::string> lines;
  for (size_t k = 0; k < values.size(); ++k) {
    const SetValue& value = values[k];
    // Only the last value of a key is reported. With KorGsz=20000 followed by KorGsz=50, the first
    // is skipped because a later one exists, and 50 lies within the limits.
    const auto later = std::find_if(values.begin() + static_cast<long>(k) + 1, values.end(),
                                    [&](const SetValue& other) { return other.key == value.key; });
    if (!value.variable || later != values.end()) continue;
    const double used = limited.variables[value.index];
    // A value that the limits leave as it was gives no line; 20000 brought down to 10000 does.
    if (used == data.variables[value.index]) continue;
    lines.push_back("--set " + value.key + "=" + console::shortened(value.text) + ": beyond the working limits; " +
                    material + "'s map uses " + shown(used));
  }
  return lines;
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
