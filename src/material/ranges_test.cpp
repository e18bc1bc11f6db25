/*
 * Checks parameter_range, variable_range and limit_variables against korvel's tables. Each test
 * builds a data set with only a class and T-melt set, then compares ranges with rows written out
 * in full. The tests cover rows that depend on other parameters, the Omega fill-in that a BdyD0
 * request performs, and indices outside the tables. They also clamp one variable at a time in a
 * data set whose other variables hold their defaults.
 */
#include "material/ranges.h"

#include <gtest/gtest.h>

#include <cmath>

#include "material/tables.h"

namespace material {
namespace {

// The same value as the constant in ranges.cpp, so multiples of t agree within EXPECT_DOUBLE_EQ's
// tolerance.
constexpr double kR = 8.314408694;

MaterialDataSet data_set(int class_number, double t_melt) {
  // Every other member keeps MaterialDataSet's own initial value.
  MaterialDataSet data;
  data.isomechanical_class = class_number;
  data.parameters[p_t_melt] = t_melt;
  return data;
}

void expect_range(const ExpectedRange& got, double low, double default_value, double high) {
  // EXPECT_DOUBLE_EQ allows a few units in the last place, because these values are built by
  // multiplication.
  EXPECT_DOUBLE_EQ(got.low, low);
  EXPECT_DOUBLE_EQ(got.default_value, default_value);
  EXPECT_DOUBLE_EQ(got.high, high);
}

TEST(ParameterRange, ShearModulusFollowsMeltingPointAndClass) {
  MaterialDataSet data = data_set(bcc_alkali, 370);
  ExpectedRange r = parameter_range(data, p_shr_mod);
  // Written as divisions, so exact equality holds.
  EXPECT_EQ(r.low, 370.0 / 521);
  EXPECT_EQ(r.default_value, 370.0 / 309);
  EXPECT_EQ(r.high, 370.0 / 122);

  data.isomechanical_class = tetrag;
  r = parameter_range(data, p_shr_mod);
  EXPECT_EQ(r.low, 3.7);
  EXPECT_EQ(r.default_value, 370.0 / 30);
  EXPECT_EQ(r.high, 37.0);

  // sphalerites shares tetrag's default and high end but not its low end.
  data.isomechanical_class = sphalerites;
  expect_range(parameter_range(data, p_shr_mod), 370.0 / 50, 370.0 / 30, 37.0);
}

TEST(ParameterRange, VolumeDiffusionEnergyInUnitsOfRTm) {
  // imc_error at a T-melt of 1000 makes t = 8.314408694, so the expected values are 8 t, 18 t and
  // 40 t.
  MaterialDataSet data = data_set(imc_error, 1000);
  const ExpectedRange r = parameter_range(data, p_vol_erg);
  EXPECT_NEAR(r.low, 66.5152695, 1e-6);
  EXPECT_NEAR(r.default_value, 149.6593565, 1e-6);
  EXPECT_NEAR(r.high, 332.5763478, 1e-6);
}

// For every class: the T-melt row and the VolErg row as multiples of t,
// which together show that each class (and no neighbour) gets its overrides.
TEST(ParameterRange, EveryClassGetsItsOwnOverrides) {
  struct Case {
    int class_number;
    double melt_low, melt_default, melt_high;
    double erg_low, erg_default, erg_high;  // times t
  };
  // Class 22 lies past the last class and falls back to the base rows, which here match the rows
  // of imc_error, tetrag and unknown.
  const Case cases[] = {
      {imc_error, 500, 1500, 4000, 8, 18, 40},
      {fcc, 500, 1500, 4000, 16, 18, 20},
      {hcp, 500, 1500, 4000, 15, 17, 19},
      {bcc_alkali, 302, 370, 452, 13, 15, 17},
      {bcc_trans, 500, 1500, 4000, 16, 18, 20},
      {bcc_rare_earth, 500, 1500, 4000, 7, 9, 11},
      {bcc_rotator, 100, 320, 500, 13, 15, 17},
      {tetrag, 500, 1500, 4000, 8, 18, 40},
      {trig, 500, 1500, 4000, 8, 18, 40},
      {fcc_orderd, 500, 1500, 4000, 8, 18, 40},
      {alkali_halides, 200, 750, 1400, 21, 23, 25},
      {metal_carbides, 1000, 3400, 6000, 21, 24, 27},
      {magnesia_oxides, 900, 2000, 4000, 21, 23, 25},
      {thoria_oxides, 900, 2000, 4000, 21, 23, 25},
      {alumina_oxides, 900, 2000, 4000, 21, 23, 25},
      {rutile_oxides, 900, 2000, 4000, 21, 23, 25},
      {calcites, 500, 1500, 4000, 21, 23, 25},
      {diamond_elements, 500, 3000, 6000, 20, 36, 40},
      {sphalerites, 500, 3000, 6000, 20, 36, 40},
      {wurtzites, 500, 3000, 6000, 20, 36, 40},
      {ice, 500, 1500, 4000, 25, 26, 27},
      {unknown, 500, 1500, 4000, 8, 18, 40},
      {22, 500, 1500, 4000, 8, 18, 40},  // not a class: no overrides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.class_number);
    MaterialDataSet data = data_set(c.class_number, 1234);
    // At a T-melt of 1234, t = 8.314408694 · 1.234, about 10.26.
    const double t = kR * 1234 / 1000;
    expect_range(parameter_range(data, p_t_melt), c.melt_low, c.melt_default, c.melt_high);
    expect_range(parameter_range(data, p_vol_erg), c.erg_low * t, c.erg_default * t,
                 c.erg_high * t);
  }
}

TEST(ParameterRange, OverridesTouchOnlyTheirOwnIndices) {
  struct Case {
    int class_number;
    int index;
    double low, default_value, high;
  };
  // The rows marked base show that a class with overrides for other indices still gets the base
  // row for this index.
  const Case cases[] = {
      {bcc_alkali, p_t_dep, 0.28, 0.33, 0.41},
      {bcc_alkali, p_lat_srs, 1e-4, 0.008, 0.1},  // base
      {bcc_alkali, p_lat_erg, 0.01, 0.06, 0.1},
      {bcc_alkali, p_obs_erg, 0.2, 0.4, 0.5},
      {bcc_alkali, p_n_plc, 3, 5, 7},
      {bcc_alkali, p_burgr, 3.04e-10, 4e-10, 5.32e-10},
      {bcc_alkali, p_omega, 2.16e-29, 7.2e-29, 1.16e-28},
      {bcc_rotator, p_omega, 1e-27, 1.8e-27, 5e-27},
      {bcc_rotator, p_t_dep, 0.06, 0.5, 0.95},  // base
      {diamond_elements, p_t_dep, 0.06, 0.1, 0.5},
      {wurtzites, p_lat_srs, 0.01, 0.06, 0.1},
      {sphalerites, p_lat_erg, 0.001, 0.1, 0.2},
      {sphalerites, p_n_plc, 3, 5, 15},
      {sphalerites, p_omega, 1e-29, 1.8e-29, 5e-29},  // base
      {fcc, p_n_plc, 3, 3, 15},                       // base
      {ice, p_burgr, 2e-10, 3.5e-10, 1e-9},           // base
      {imc_error, p_imc, 1, 14, 59},
      {imc_error, p_cor_d0, 1e-26, 1e-23, 1e-20},
      {imc_error, p_brk_dn, 2e-4, 1e-3, 0.1},
      {imc_error, p_dff_ct, 0.1, 0.3, 0.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.class_number << " index " << c.index);
    MaterialDataSet data = data_set(c.class_number, 1000);
    expect_range(parameter_range(data, c.index), c.low, c.default_value, c.high);
  }
}

TEST(ParameterRange, DependentRowsUseTheCurrentValues) {
  MaterialDataSet data = data_set(fcc, 1356);
  data.parameters[p_shr_mod] = 42.1;
  data.parameters[p_obs_srs] = 5e-3;
  data.parameters[p_vol_erg] = 197;
  data.parameters[p_bdy_erg] = 104;
  // BdyErg's low, default and high are 0.38, 0.6 and 1 times VolErg 197, while CorErg takes
  // BdyErg's current 104 as its default.
  expect_range(parameter_range(data, p_bdy_erg), 0.38 * 197, 0.6 * 197, 197);
  expect_range(parameter_range(data, p_cor_erg), 0.38 * 197, 104, 197);
  expect_range(parameter_range(data, p_plc_erg), 0.6 * 197, 197, 2 * 197);
  // 1000 · ShrMod 42.1 · ObsSrs 5e-3 = 210.5, the product that the s_over and s_times terms scale.
  expect_range(parameter_range(data, p_srs_plc), 210.5 / 8, 210.5 / 2, 5 * 210.5);
  // PhsCh's default and high end are T-melt itself.
  expect_range(parameter_range(data, p_phs_ch), 0, 1356, 1356);

  // The class overrides of plcErg replace the VolErg multiples.
  data.isomechanical_class = bcc_alkali;
  const double t = kR * 1356 / 1000;
  // 1356 · kR / 1000 is about 11.27, so the default is about 169.1 rather than VolErg's 197.
  expect_range(parameter_range(data, p_plc_erg), 13 * t, 15 * t, 17 * t);
}

TEST(ParameterRange, BoundaryDiffusionDefaultFillsInAMissingAtomicVolume) {
  struct Case {
    int class_number;
    double omega_before;
    double omega_after;
  };
  // Zero, a negative value, NaN and kMarker are each replaced by the class's Omega default; only a
  // positive value is kept.
  const Case cases[] = {
      {imc_error, kMarker, 1.8e-29}, {fcc, 0, 1.8e-29},      {bcc_alkali, -1, 7.2e-29},
      {bcc_rotator, kMarker, 1.8e-27}, {ice, std::nan(""), 1.8e-29},
      {fcc, 1.18e-29, 1.18e-29},  // a usable value is kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.class_number << " omega "
                                    << c.omega_before);
    MaterialDataSet data = data_set(c.class_number, 1356);
    data.parameters[p_omega] = c.omega_before;
    data.parameters[p_vol_d0] = 2e-5;
    const ExpectedRange r = parameter_range(data, p_bdy_d0);
    // The range call itself has written Omega into the data set.
    EXPECT_EQ(data.parameters[p_omega], c.omega_after);
    // The low and high ends do not depend on Omega.
    EXPECT_EQ(r.low, 1e-17);
    // The tolerance is relative because the code uses exp(log/3) while the test uses cbrt, and the
    // two may differ in the last bits.
    EXPECT_NEAR(r.default_value, std::cbrt(c.omega_after) * 2e-5, 1e-12 * r.default_value);
    EXPECT_EQ(r.high, 1e-8);
  }
}

TEST(ParameterRange, OnlyBoundaryDiffusionChangesTheDataSet) {
  MaterialDataSet data = data_set(bcc_alkali, 370);  // Omega still the marker
  const MaterialDataSet before = data;
  for (int i = 0; i < kParameterCount; ++i) {
    // BdyD0 is skipped because asking for it would replace the marker Omega.
    if (i == p_bdy_d0) continue;
    parameter_range(data, i);
  }
  // Whole arrays are compared, so a write to any parameter through any other index fails the test.
  EXPECT_EQ(data.parameters, before.parameters);
  EXPECT_EQ(data.isomechanical_class, before.isomechanical_class);
}

TEST(ParameterRange, IndexOutsideTheTableGivesZeros) {
  MaterialDataSet data = data_set(fcc, 1000);
  // 24 is the first index past parameter 23.
  for (int index : {-1, 24, 100}) expect_range(parameter_range(data, index), 0, 0, 0);
}

TEST(VariableRange, TemperatureRowsFollowMeltingPoint) {
  const MaterialDataSet data = data_set(fcc, 1356);
  expect_range(variable_range(data, v_kor_tn1), 1, 1356, 1356);
  expect_range(variable_range(data, v_kor_tnd), 1, 100, 1356);
  expect_range(variable_range(data, v_kor_t_low), 0, 0, 0.9);
  expect_range(variable_range(data, v_kor_stn), 10, 40, 299);
  expect_range(variable_range(data, v_kor_gsz), 0.01, 100, 10000);
  expect_range(variable_range(data, v_kor_r_high), 1e-6, 1e-4, 10000);
  // 0 and 15 lie just outside variables 1..14, one on each side.
  for (int index : {-1, 0, 15}) expect_range(variable_range(data, index), 0, 0, 0);
}

// A data set whose variables all hold their defaults.
MaterialDataSet with_default_variables() {
  // fcc at a T-melt of 1356, so KorTn1 defaults to 1356.
  MaterialDataSet data = data_set(fcc, 1356);
  for (int i = 1; i <= kVariableCount; ++i) data.variables[i] = variable_range(data, i).default_value;
  return data;
}

TEST(LimitVariables, DefaultsAreLeftAlone) {
  MaterialDataSet data = with_default_variables();
  const auto before = data.variables;
  // Every default lies inside the working limits, so nothing moves.
  limit_variables(data);
  EXPECT_EQ(data.variables, before);
}

TEST(LimitVariables, ForcesEachLimitedVariableAndNothingElse) {
  struct Case {
    int variable;
    double value;
    int other;  // a second variable to set first, 0 for none
    double other_value;
    double expected;
  };
  const Case cases[] = {
      {v_kor_stn, 1, 0, 0, 2},
      {v_kor_stn, 5, 0, 0, 5},  // below its expected range, yet within the limits
      {v_kor_stn, 400, 0, 0, 299},
      {v_kor_gsz, 1e-5, 0, 0, 1e-4},
      {v_kor_gsz, 0.005, 0, 0, 0.005},
      {v_kor_gsz, 2e4, 0, 0, 1e4},
      {v_kor_sy_low, 0.5, v_kor_sy_high, 0.01, 0.9 * 0.01},
      {v_kor_sy_low, 0.009, v_kor_sy_high, 0.01, 0.009},
      {v_kor_t_low, 0.45, v_kor_t_high, 0.5, 0.5 - 0.1},
      {v_kor_t_low, 0.3, v_kor_t_high, 0.5, 0.3},
      {v_kor_cnn, 0, 0, 0, 1},
      {v_kor_cnn, 0.5, 0, 0, 1},
      {v_kor_cnn, 25, 0, 0, 20},
      {v_kor_tnn, -3, 0, 0, 1},
      {v_kor_tnn, 30, 0, 0, 20},
      // Not limited at all.
      {v_kor_cn1, 1e9, 0, 0, 1e9},
      {v_kor_r_low, -5, 0, 0, -5},
      {v_kor_tn1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << variable_info(c.variable).key << " = " << c.value);
    MaterialDataSet data = with_default_variables();
    // The partner is set before the target, so the KorSy- and KorT- rules compare against the
    // intended high end.
    if (c.other != 0) data.variables[c.other] = c.other_value;
    data.variables[c.variable] = c.value;
    auto expected = data.variables;
    expected[c.variable] = c.expected;
    limit_variables(data);
    // The whole array is compared, so a change to any variable other than the target fails the
    // case.
    EXPECT_EQ(data.variables, expected);
  }
}

}  // namespace
}  // namespace material
