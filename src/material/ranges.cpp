#include "material/ranges.h"

#include <cmath>

#include "material/tables.h"

namespace material {
namespace {

// Molar gas constant, J/(mol K).
constexpr double kGasConstant = 8.314408694;

// One end or the default of a range: a number combined with a quantity of
// the data set. Each kind is evaluated exactly as the range table writes
// it (Tm / 100 divides, 8 t multiplies), so the ends come out bit for bit
// the same as the written expressions.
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

constexpr Term n(double value) { return {Basis::number, value}; }
constexpr Term tm_over(double divisor) { return {Basis::tm_over, divisor}; }
constexpr Term tm() { return {Basis::tm, 0}; }
constexpr Term t_times(double factor) { return {Basis::t_times, factor}; }
constexpr Term vol_erg_times(double factor) { return {Basis::vol_erg_times, factor}; }
constexpr Term bdy_erg() { return {Basis::bdy_erg, 0}; }
constexpr Term s_over(double divisor) { return {Basis::s_over, divisor}; }
constexpr Term s_times(double factor) { return {Basis::s_times, factor}; }
constexpr Term bdy_d0_default() { return {Basis::bdy_d0_default, 0}; }

struct RangeRow {
  Term low;
  Term default_value;
  Term high;
};

// Base rows of the parameters, index 0..23.
constexpr RangeRow kParameterRows[kParameterCount] = {
    {n(1), n(14), n(59)},                                         // IMC
    {n(500), n(1500), n(4000)},                                   // T-melt
    {n(0.06), n(0.5), n(0.95)},                                   // T-dep
    {tm_over(100), tm_over(30), tm_over(10)},                     // ShrMod
    {n(1e-4), n(0.008), n(0.1)},                                  // LatSrs
    {n(1e-4), n(0.001), n(0.1)},                                  // ObsSrs
    {n(0.001), n(0.1), n(0.2)},                                   // LatErg
    {n(0.2), n(0.5), n(1)},                                       // ObsErg
    {n(1e-10), n(1e-4), n(1)},                                    // VolD0
    {t_times(8), t_times(18), t_times(40)},                       // VolErg
    {n(1e-17), bdy_d0_default(), n(1e-8)},                        // BdyD0
    {vol_erg_times(0.38), vol_erg_times(0.6), vol_erg_times(1)},  // BdyErg
    {n(1e-26), n(1e-23), n(1e-20)},                               // CorD0
    {vol_erg_times(0.38), bdy_erg(), vol_erg_times(1)},           // CorErg
    {n(3), n(3), n(15)},                                          // n-plc
    {s_over(8), s_over(2), s_times(5)},                           // Srsplc
    {vol_erg_times(0.6), vol_erg_times(1), vol_erg_times(2)},     // plcErg
    {n(2e-10), n(3.5e-10), n(1e-9)},                              // Burgr
    {n(1e-29), n(1.8e-29), n(5e-29)},                             // Omega
    {n(6e-11), n(6e-10), n(6e-9)},                                // Phnon
    {n(2e-9), n(2e-8), n(2e-7)},                                  // Eltrn
    {n(2e-4), n(1e-3), n(0.1)},                                   // BrkDn
    {n(0.1), n(0.3), n(0.9)},                                     // DffCt
    {n(0), tm(), tm()},                                           // PhsCh
};

// A row that replaces the base row of one parameter for a run of classes.
struct ClassOverride {
  IsomechanicalClass first_class;
  IsomechanicalClass last_class;
  Parameter index;
  RangeRow row;
};

constexpr ClassOverride kClassOverrides[] = {
    {fcc, fcc, p_vol_erg, {t_times(16), t_times(18), t_times(20)}},

    {hcp, hcp, p_vol_erg, {t_times(15), t_times(17), t_times(19)}},

    {bcc_alkali, bcc_alkali, p_t_melt, {n(302), n(370), n(452)}},
    {bcc_alkali, bcc_alkali, p_t_dep, {n(0.28), n(0.33), n(0.41)}},
    {bcc_alkali, bcc_alkali, p_shr_mod, {tm_over(521), tm_over(309), tm_over(122)}},
    {bcc_alkali, bcc_alkali, p_lat_erg, {n(0.01), n(0.06), n(0.1)}},
    {bcc_alkali, bcc_alkali, p_obs_erg, {n(0.2), n(0.4), n(0.5)}},
    {bcc_alkali, bcc_alkali, p_vol_erg, {t_times(13), t_times(15), t_times(17)}},
    {bcc_alkali, bcc_alkali, p_n_plc, {n(3), n(5), n(7)}},
    {bcc_alkali, bcc_alkali, p_plc_erg, {t_times(13), t_times(15), t_times(17)}},
    {bcc_alkali, bcc_alkali, p_burgr, {n(3.04e-10), n(4e-10), n(5.32e-10)}},
    {bcc_alkali, bcc_alkali, p_omega, {n(2.16e-29), n(7.2e-29), n(1.16e-28)}},

    {bcc_trans, bcc_trans, p_vol_erg, {t_times(16), t_times(18), t_times(20)}},

    {bcc_rare_earth, bcc_rare_earth, p_vol_erg, {t_times(7), t_times(9), t_times(11)}},

    {bcc_rotator, bcc_rotator, p_t_melt, {n(100), n(320), n(500)}},
    {bcc_rotator, bcc_rotator, p_shr_mod, {tm_over(100), tm_over(30), tm_over(10)}},
    {bcc_rotator, bcc_rotator, p_vol_erg, {t_times(13), t_times(15), t_times(17)}},
    {bcc_rotator, bcc_rotator, p_omega, {n(1e-27), n(1.8e-27), n(5e-27)}},

    {alkali_halides, alkali_halides, p_t_melt, {n(200), n(750), n(1400)}},
    {alkali_halides, alkali_halides, p_vol_erg, {t_times(21), t_times(23), t_times(25)}},

    {metal_carbides, metal_carbides, p_t_melt, {n(1000), n(3400), n(6000)}},
    {metal_carbides, metal_carbides, p_vol_erg, {t_times(21), t_times(24), t_times(27)}},

    {magnesia_oxides, rutile_oxides, p_t_melt, {n(900), n(2000), n(4000)}},
    {magnesia_oxides, rutile_oxides, p_vol_erg, {t_times(21), t_times(23), t_times(25)}},

    {calcites, calcites, p_vol_erg, {t_times(21), t_times(23), t_times(25)}},

    {diamond_elements, wurtzites, p_t_melt, {n(500), n(3000), n(6000)}},
    {diamond_elements, wurtzites, p_t_dep, {n(0.06), n(0.1), n(0.5)}},
    {diamond_elements, wurtzites, p_shr_mod, {tm_over(50), tm_over(30), tm_over(10)}},
    {diamond_elements, wurtzites, p_lat_srs, {n(0.01), n(0.06), n(0.1)}},
    {diamond_elements, wurtzites, p_lat_erg, {n(0.001), n(0.1), n(0.2)}},
    {diamond_elements, wurtzites, p_vol_erg, {t_times(20), t_times(36), t_times(40)}},
    {diamond_elements, wurtzites, p_n_plc, {n(3), n(5), n(15)}},

    {ice, ice, p_vol_erg, {t_times(25), t_times(26), t_times(27)}},
};

// Rows of the variables, index 1..14 at [0..13].
constexpr RangeRow kVariableRows[kVariableCount] = {
    {n(10), n(40), n(299)},         // KorStN
    {n(0.01), n(100), n(10000)},    // KorGsz
    {n(1e-14), n(1e-6), n(0.01)},   // KorSy-
    {n(1e-4), n(0.01), n(1)},       // KorSy+
    {n(0), n(0), n(0.9)},           // KorT-
    {n(0.1), n(1), n(1)},           // KorT+
    {n(1e-16), n(1e-7), n(1000)},   // KorCn1
    {n(1.01), n(10), n(10000)},     // KorCn*
    {n(2), n(10), n(20)},           // KorCnN
    {n(1e-14), n(1e-9), n(10000)},  // KorR-
    {n(1e-6), n(1e-4), n(10000)},   // KorR+
    {n(1), tm(), tm()},             // KorTn1
    {n(1), n(100), tm()},           // KorTnD
    {n(2), n(10), n(20)},           // KorTnN
};

const RangeRow& parameter_row(int class_number, int index) {
  for (const ClassOverride& entry : kClassOverrides)
    if (entry.index == index && class_number >= entry.first_class &&
        class_number <= entry.last_class)
      return entry.row;
  return kParameterRows[index];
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
      return term.number * (kGasConstant * tm_value / 1000);
    case Basis::vol_erg_times:
      return term.number * p[p_vol_erg];
    case Basis::bdy_erg:
      return p[p_bdy_erg];
    case Basis::s_over:
      return (1000 * p[p_shr_mod] * p[p_obs_srs]) / term.number;
    case Basis::s_times:
      return term.number * (1000 * p[p_shr_mod] * p[p_obs_srs]);
    case Basis::bdy_d0_default:
      return std::exp(std::log(p[p_omega]) / 3) * p[p_vol_d0];
  }
  return 0;
}

ExpectedRange evaluate(const RangeRow& row, const MaterialDataSet& data) {
  return {evaluate(row.low, data), evaluate(row.default_value, data), evaluate(row.high, data)};
}

}  // namespace

ExpectedRange parameter_range(MaterialDataSet& data, int index) {
  if (index < 0 || index >= kParameterCount) return {0, 0, 0};
  const RangeRow& row = parameter_row(data.isomechanical_class, index);
  // The default of BdyD0 is the cube root of Omega times VolD0; an Omega
  // with no usable value first takes its own default for the class.
  double& omega = data.parameters[p_omega];
  if (row.default_value.basis == Basis::bdy_d0_default && !(omega > 0))
    omega = parameter_range(data, p_omega).default_value;
  return evaluate(row, data);
}

ExpectedRange variable_range(const MaterialDataSet& data, int index) {
  if (index < 1 || index > kVariableCount) return {0, 0, 0};
  return evaluate(kVariableRows[index - 1], data);
}

void limit_variables(MaterialDataSet& data) {
  auto& v = data.variables;
  if (v[v_kor_stn] < 2) v[v_kor_stn] = 2;
  if (v[v_kor_stn] > 299) v[v_kor_stn] = 299;
  if (v[v_kor_gsz] < 1e-4) v[v_kor_gsz] = 1e-4;
  if (v[v_kor_gsz] > 1e4) v[v_kor_gsz] = 1e4;
  if (v[v_kor_sy_low] > 0.9 * v[v_kor_sy_high]) v[v_kor_sy_low] = 0.9 * v[v_kor_sy_high];
  if (v[v_kor_t_low] > v[v_kor_t_high] - 0.1) v[v_kor_t_low] = v[v_kor_t_high] - 0.1;
  if (v[v_kor_cnn] > 20) v[v_kor_cnn] = 20;
  if (v[v_kor_tnn] > 20) v[v_kor_tnn] = 20;
  if (v[v_kor_cnn] < 1) v[v_kor_cnn] = 1;
  if (v[v_kor_tnn] < 1) v[v_kor_tnn] = 1;
}

}  // namespace material
