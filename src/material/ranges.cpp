/*
 * Computes the expected range of a parameter or variable from table rows. Each row holds three
 * terms (low, default and high), and each term is evaluated by its basis against the current data
 * set, so a range follows T-melt, VolErg, ShrMod and the other values it reads. parameter_row lets
 * a class override take the place of the base row; variables have no overrides. limit_variables is
 * separate from the ranges: it clamps some variables in place to the working limits of `tables`.
 */
#include "material/ranges.h"

#include <cmath>

#include "material/tables.h"

namespace material {
namespace {

// Molar gas constant, J/(mol K).
constexpr double kGasConstant = 8.314408694;

const RangeRow& parameter_row(const TableSet& tables, int class_number, int index) {
  // The first override in list order that names this index, and whose class span (both ends
  // included) holds the class, wins.
  for (const ClassOverride& entry : tables.class_overrides)
    if (entry.index == index && class_number >= entry.first_class &&
        class_number <= entry.last_class)
      return entry.row;
  return tables.parameter_rows[index];
}

double evaluate(const Term& term, const MaterialDataSet& data) {
  const auto& p = data.parameters;
  const double tm_value = p[p_t_melt];
  switch (term.basis) {
    case Basis::number:
      return term.number;
    case Basis::tm_over:
      return tm_value / term.number;
    case Basis::tm:
      return tm_value;
    case Basis::t_times:
      // t is R times T-melt over 1000: a T-melt of 1000 gives t = 8.314408694, so a term number of
      // 18 gives about 149.66.
      return term.number * (kGasConstant * tm_value / 1000);
    case Basis::vol_erg_times:
      return term.number * p[p_vol_erg];
    case Basis::bdy_erg:
      return p[p_bdy_erg];
    case Basis::s_over:
      // With ShrMod 42.1 and ObsSrs 5e-3, 1000 · 42.1 · 0.005 = 210.5, which the term number then
      // divides.
      return (1000 * p[p_shr_mod] * p[p_obs_srs]) / term.number;
    case Basis::s_times:
      return term.number * (1000 * p[p_shr_mod] * p[p_obs_srs]);
    case Basis::bdy_d0_default:
      // exp(log(x)/3) is the cube root only for x > 0; a zero Omega makes log give minus infinity,
      // and a negative one gives NaN.
      return std::exp(std::log(p[p_omega]) / 3) * p[p_vol_d0];
  }
  // Reached only for a basis value outside the cases listed above.
  return 0;
}

ExpectedRange evaluate(const RangeRow& row, const MaterialDataSet& data) {
  return {evaluate(row.low, data), evaluate(row.default_value, data), evaluate(row.high, data)};
}

}  // namespace

ExpectedRange parameter_range(const TableSet& tables, MaterialDataSet& data, int index) {
  if (index < 0 || index >= tables.parameter_count) return {0, 0, 0};
  const RangeRow& row = parameter_row(tables, data.isomechanical_class, index);
  // The default of BdyD0 is the cube root of Omega times VolD0; an Omega
  // with no usable value first takes its own default for the class.
  double& omega = data.parameters[p_omega];
  // !(omega > 0) holds for zero, for negatives and for NaN, since every comparison with NaN is
  // false. This is the only write to `data` in the range functions.
  if (row.default_value.basis == Basis::bdy_d0_default && !(omega > 0))
    omega = parameter_range(tables, data, p_omega).default_value;
  return evaluate(row, data);
}

ExpectedRange variable_range(const TableSet& tables, const MaterialDataSet& data, int index) {
  if (index < 1 || index > tables.variable_count) return {0, 0, 0};
  // Rows are stored from 0 while variables are numbered from 1.
  return evaluate(tables.variable_rows[index - 1], data);
}

ExpectedRange parameter_range(MaterialDataSet& data, int index) {
  return parameter_range(korvel_tables(), data, index);
}

ExpectedRange variable_range(const MaterialDataSet& data, int index) {
  return variable_range(korvel_tables(), data, index);
}

void limit_variables(const TableSet& tables, MaterialDataSet& data) {
  const WorkingLimits& limits = tables.limits;
  auto& v = data.variables;
  auto clamp = [](double& value, double low, double high) {
    // A NaN fails both comparisons and is left as it is.
    if (value < low) value = low;
    if (value > high) value = high;
  };
  clamp(v[v_kor_stn], limits.steps_low, limits.steps_high);
  clamp(v[v_kor_gsz], limits.grain_low, limits.grain_high);
  // Only the low end moves: KorSy- 0.5 with KorSy+ 0.01 becomes 0.009.
  if (v[v_kor_sy_low] > 0.9 * v[v_kor_sy_high]) v[v_kor_sy_low] = 0.9 * v[v_kor_sy_high];
  // KorT- 0.45 with KorT+ 0.5 becomes 0.4; the high end is never changed.
  if (v[v_kor_t_low] > v[v_kor_t_high] - 0.1) v[v_kor_t_low] = v[v_kor_t_high] - 0.1;
  clamp(v[v_kor_cnn], limits.contours_low, limits.contours_high);
  // A table with fewer variables than KorTnN's index has no such slot to clamp.
  if (tables.variable_count >= v_kor_tnn)
    clamp(v[v_kor_tnn], limits.contours_low, limits.contours_high);
}

void limit_variables(MaterialDataSet& data) { limit_variables(korvel_tables(), data); }

}  // namespace material
