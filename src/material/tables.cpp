/*
 * Looks up quantity rows, class names and IMC conversions in a TableSet, and binds each lookup to
 * korvel's tables through korvel_tables(). Parameter rows are numbered from 0 and variable rows
 * from 1, though both are stored from slot 0, so find_key takes the number of the first row as an
 * offset. class_from_imc first checks the number against the table's IMC limits, then rounds it
 * half to even and takes the class of the first span that holds the result.
 */
#include "material/tables.h"

#include <algorithm>
#include <cmath>

namespace material {
namespace {

// x rounded to the nearest integer, a half to the even neighbour, without
// depending on the floating-point rounding mode in force.
double round_half_even(double x) {
  // Worked cases: 2.5 gives below 2, fraction 0.5, and fmod(2, 2) is 0, so 2; 3.5 gives 4; -2.5
  // gives below -3, and fmod(-3, 2) is -1, so -2.
  const double below = std::floor(x);
  const double fraction = x - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// A linear scan in which the first match wins, so a repeated key is always found at its earlier
// row.
int find_key(std::span<const QuantityInfo> table, std::string_view text, int first_index) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].key == text) return static_cast<int>(i) + first_index;
  return -1;
}

}  // namespace

QuantityInfo parameter_info(const TableSet& tables, int index) {
  // Any index outside 0..parameter_count-1 gives the shared error row, not an exception.
  if (index < 0 || index >= tables.parameter_count) return tables.unknown_quantity;
  return tables.parameters[index];
}

QuantityInfo variable_info(const TableSet& tables, int index) {
  // Variable n lives at slot n-1, so 1..variable_count are valid and 0 is rejected.
  if (index < 1 || index > tables.variable_count) return tables.unknown_quantity;
  return tables.variables[index - 1];
}

int find_parameter_key(const TableSet& tables, std::string_view text) {
  return find_key(tables.parameters, text, 0);
}

int find_variable_key(const TableSet& tables, std::string_view text) {
  return find_key(tables.variables, text, 1);
}

std::string_view class_name(const TableSet& tables, int class_number) {
  if (class_number < 0 || class_number >= static_cast<int>(tables.class_names.size()))
    return "unrecognized value";
  return tables.class_names[class_number];
}

// The comparisons are written inverted so that a NaN fails both of them.
int class_from_imc(const TableSet& tables, double imc) {
  // Written so that a value that is not a number also ends here.
  if (!(imc >= tables.imc_low && imc <= tables.imc_high)) return tables.out_of_range_class;
  // Far beyond every span; kept inside the range of int.
  const int n = static_cast<int>(round_half_even(std::clamp(imc, -1e9, 1e9)));
  // Spans are tried in table order and the first that holds n wins; an accepted number in no span
  // gives other_class. For example, 52.5 rounds to 52.
  for (const ImcSpan& span : tables.imc_spans)
    if (n >= span.first && n <= span.last) return span.class_number;
  return tables.other_class;
}

double imc_from_class(const TableSet& tables, int class_number) {
  // A number outside the class table gives imc_of_other_class.
  if (class_number < 0 || class_number >= static_cast<int>(tables.imc_of_class.size()))
    return tables.imc_of_other_class;
  return tables.imc_of_class[class_number];
}

// The one-argument forms always use korvel_tables(); korv code calls the TableSet forms with
// korv_tables().
QuantityInfo parameter_info(int index) { return parameter_info(korvel_tables(), index); }
QuantityInfo variable_info(int index) { return variable_info(korvel_tables(), index); }
int find_parameter_key(std::string_view text) { return find_parameter_key(korvel_tables(), text); }
int find_variable_key(std::string_view text) { return find_variable_key(korvel_tables(), text); }
std::string_view class_name(int class_number) { return class_name(korvel_tables(), class_number); }
int class_from_imc(double imc) { return class_from_imc(korvel_tables(), imc); }
double imc_from_class(int class_number) { return imc_from_class(korvel_tables(), class_number); }

}  // namespace material
