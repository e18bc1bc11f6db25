// A program's set of data-set tables: which parameters and variables it
// has, their keys, descriptions and units, its isomechanical classes and
// how they map to IMC numbers, the expected ranges and the working limits.
// korvel and korv share the data set and the file layout but not these
// tables; each program hands its set to the functions that read them.
#pragma once

#include <limits>
#include <span>
#include <string_view>

#include "material/data_set.h"

namespace material {

// One row of the parameter or variable table. Description and unit are
// stored already padded with blanks to their full widths, so they can be
// printed side by side as they are.
struct QuantityInfo {
  std::string_view key;
  std::string_view description;
  std::string_view unit;
};

// Rounded IMC numbers first..last stand for a class.
struct ImcSpan {
  int first;
  int last;
  int class_number;
};

// One end or the default of an expected range: a number combined with a
// quantity of the data set. Each kind is evaluated exactly as the range
// tables write it (Tm / 100 divides, 8 t multiplies), so the ends come out
// bit for bit the same as the written expressions.
enum class Basis {
  number,          // the number itself
  tm_over,         // Tm / number
  tm,              // Tm
  t_times,         // number * t, t = R Tm / 1000 in kJ/mol
  vol_erg_times,   // number * VolErg
  bdy_erg,         // BdyErg
  s_over,          // s / number, s = 1000 ShrMod ObsSrs
  s_times,         // number * s
  bdy_d0_default,  // cube root of Omega times VolD0
};

struct Term {
  Basis basis;
  double number;
};

// Short constructors for writing range tables.
namespace range_terms {
constexpr Term n(double value) { return {Basis::number, value}; }
constexpr Term tm_over(double divisor) { return {Basis::tm_over, divisor}; }
constexpr Term tm() { return {Basis::tm, 0}; }
constexpr Term t_times(double factor) { return {Basis::t_times, factor}; }
constexpr Term vol_erg_times(double factor) { return {Basis::vol_erg_times, factor}; }
constexpr Term bdy_erg() { return {Basis::bdy_erg, 0}; }
constexpr Term s_over(double divisor) { return {Basis::s_over, divisor}; }
constexpr Term s_times(double factor) { return {Basis::s_times, factor}; }
constexpr Term bdy_d0_default() { return {Basis::bdy_d0_default, 0}; }
}  // namespace range_terms

struct RangeRow {
  Term low;
  Term default_value;
  Term high;
};

// A row that replaces the base row of one parameter for a run of classes.
struct ClassOverride {
  int first_class;
  int last_class;
  int index;
  RangeRow row;
};

// The working limits of the variables, narrower than and separate from
// the expected ranges: KorStN into steps_low..steps_high, KorGsz into
// grain_low..grain_high, KorSy- at most 0.9 KorSy+, KorT- at most
// KorT+ - 0.1, and the contour counts KorCnN and (where the table has it)
// KorTnN into contours_low..contours_high.
struct WorkingLimits {
  double steps_low, steps_high;
  double grain_low, grain_high;
  double contours_low, contours_high;
};

struct TableSet {
  int parameter_count;  // parameters 0..parameter_count - 1
  int variable_count;   // variables 1..variable_count
  std::span<const QuantityInfo> parameters;  // index 0.. at [0..]
  std::span<const QuantityInfo> variables;   // index 1.. at [0..]
  QuantityInfo unknown_quantity;             // for an index outside the tables

  std::span<const std::string_view> class_names;  // 16 characters each
  // IMC number to class: a number outside imc_low..imc_high (or not a
  // number) gives out_of_range_class; else the nearest integer is looked up
  // in the spans, and one in none of them gives other_class.
  double imc_low;
  double imc_high;
  int out_of_range_class;
  std::span<const ImcSpan> imc_spans;
  int other_class;
  // Class to IMC number, after the class chooser; classes outside the
  // table give imc_of_other_class.
  std::span<const double> imc_of_class;
  double imc_of_other_class;

  std::span<const RangeRow> parameter_rows;  // base rows, index 0..
  std::span<const ClassOverride> class_overrides;
  std::span<const RangeRow> variable_rows;  // index 1.. at [0..]
  WorkingLimits limits;
};

inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// korvel's tables: 24 parameters, 14 variables, 22 classes.
const TableSet& korvel_tables();

}  // namespace material
