#include "physics/prepare.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics/rates.h"
#include "physics/safe_math.h"
#include "physics/test_materials.h"

namespace physics {
namespace {

using material::MaterialDataSet;
using samples::copper;

// Relative closeness for values computed by another route.
void expect_close(double got, double expected, double tolerance, const char* what) {
  EXPECT_NEAR(got, expected, tolerance * std::fabs(expected)) << what;
}

TEST(PrepareMaterial, CopperConstants) {
  MapConstants map = prepare_material(copper());
  // Expected values computed independently from the published data.
  EXPECT_DOUBLE_EQ(map.qv, 17.47330944809586);
  EXPECT_DOUBLE_EQ(map.qb, 9.224488236558221);
  EXPECT_DOUBLE_EQ(map.qc, 10.377549266128);
  EXPECT_DOUBLE_EQ(map.qp, map.qv);
  EXPECT_DOUBLE_EQ(map.dv_m, 5.15784303906999e-13);
  EXPECT_DOUBLE_EQ(map.db_m, 4.929758730705426e-19);
  EXPECT_DOUBLE_EQ(map.dc_m, 3.112344182972853e-29);
  EXPECT_DOUBLE_EQ(map.b3k, 1.2151573665386604e-06);
  EXPECT_DOUBLE_EQ(map.sr, 0.0019729048639442717);  // the creep stress of Tm/2 at 1e-6/s
  EXPECT_DOUBLE_EQ(map.beta, 0.6383713005353995);
  EXPECT_DOUBLE_EQ(map.grain_size, 1e-4);
  // 40 steps of 0.025: qv/0.025 = 699, so three steps are given up.
  EXPECT_EQ(map.bad_steps, 3);
  EXPECT_DOUBLE_EQ(map.exp_fix, 174.7330944809586);
  EXPECT_DOUBLE_EQ(map.efix, 1.301311479843731e-76);
  EXPECT_DOUBLE_EQ(map.cutoff, 0.075);
  EXPECT_DOUBLE_EQ(map.cutoff_kelvin, 101.7);
  EXPECT_EQ(map.groups.drag.member_count, 2);  // fcc
  EXPECT_EQ(map.sr_count, 0);
}

// A copy of copper whose largest normalised activation energy is q_max
// (volume diffusion and creep) with boundary and core energies below it.
MaterialDataSet with_energy(double q_max, double steps, double t_low, double t_high) {
  MaterialDataSet data = copper();
  auto& p = data.parameters;
  double kj = q_max * kGasConstant * p[material::p_t_melt] / 1000;
  p[material::p_vol_erg] = p[material::p_plc_erg] = kj;
  p[material::p_bdy_erg] = p[material::p_cor_erg] = 0.5 * kj;
  data.variables[material::v_kor_stn] = steps;
  data.variables[material::v_kor_t_low] = t_low;
  data.variables[material::v_kor_t_high] = t_high;
  return data;
}

TEST(PrepareMaterial, ExponentialFixAndCutoff) {
  struct Case {
    double q_max, steps, t_low, t_high;
    int p;
    double cutoff, x;
  };
  const Case cases[] = {
      {30, 50, 0, 1, 6, 0.12, 30 / (7 * 0.02)},     // 30/0.02 = 1500; 30/0.14 = 214.3
      {30, 49.6, 0, 1, 6, 0.12, 30 / (7 * 0.02)},   // the step count is rounded
      {30, 40, 0.2, 1, 6, 0.12, 30 / (7 * 0.02)},   // steps counted from 0, not from KorT-
      {2, 40, 0, 1, 0, 0, 80},                      // nothing to give up
      {-5, 40, 0, 1, 0, 0, 0},                      // the largest energy is at least 0
  };
  for (const Case& c : cases) {
    MapConstants map = prepare_material(with_energy(c.q_max, c.steps, c.t_low, c.t_high));
    EXPECT_EQ(map.bad_steps, c.p) << "q_max " << c.q_max << " steps " << c.steps;
    EXPECT_NEAR(map.cutoff, c.cutoff, 1e-12) << "q_max " << c.q_max;
    EXPECT_NEAR(map.cutoff_kelvin, c.cutoff * 1356, 1e-9) << "q_max " << c.q_max;
    EXPECT_NEAR(map.exp_fix, c.x, 1e-9 * std::max(1.0, c.x)) << "q_max " << c.q_max;
    EXPECT_NEAR(map.efix, std::exp(-c.x), 1e-12 * std::exp(-c.x)) << "q_max " << c.q_max;
  }
}

TEST(PrepareMaterial, NoStepIsGivenUpWhileTheFixNumberIsAtTheClamp) {
  // R Tm = 1000 exactly, so q = 113.5 and two steps of 0.5 give X = 227.
  MaterialDataSet data = copper();
  auto& p = data.parameters;
  p[material::p_t_melt] = 1000 / kGasConstant;
  p[material::p_vol_erg] = p[material::p_plc_erg] = 113.5;
  p[material::p_bdy_erg] = p[material::p_cor_erg] = 50;
  data.variables[material::v_kor_stn] = 2;
  MapConstants map = prepare_material(data);
  ASSERT_EQ(map.qv, 113.5);
  EXPECT_EQ(map.exp_fix, 227);
  EXPECT_EQ(map.bad_steps, 0);
  EXPECT_EQ(map.cutoff, 0);
}

TEST(PrepareTemperature, ExponentialFixReachesBelowTheClampOfSafeExp) {
  // q = 100 over 4 steps of 0.25: one step given up, X = 200. At T/Tm 0.28
  // the factor is exp(-257), which safe_exp alone would clamp at exp(-227).
  MapConstants map = prepare_material(with_energy(100, 4, 0, 1));
  ASSERT_EQ(map.bad_steps, 1);
  TemperatureConstants c = prepare_temperature(map, 0.28);
  double expected = std::exp(-(1 / 0.28 - 1) * map.qv);
  ASSERT_LT(expected, kExpLow);
  expect_close(c.fv, expected, 1e-12, "fv");
  expect_close(c.fb, std::exp(-(1 / 0.28 - 1) * map.qb), 1e-12, "fb");
}

TEST(PrepareTemperature, CoreAndCreepFactorsShareTheirEnergiesOnlyWhenEqual) {
  MaterialDataSet data = copper();  // BdyErg 104 != CorErg 117, VolErg == plcErg
  for (double t : {0.3, 0.5, 0.9}) {
    MapConstants map = prepare_material(data);
    TemperatureConstants c = prepare_temperature(map, t);
    expect_close(c.fc, std::exp(-(1 / t - 1) * map.qc), 1e-12, "fc, own energy");
    EXPECT_EQ(c.fp, c.fv * map.ev);
    expect_close(c.fp, std::exp(-(1 / t - 2) * map.qp), 1e-12, "fp, shared energy");
  }
  data.parameters[material::p_cor_erg] = data.parameters[material::p_bdy_erg];
  data.parameters[material::p_plc_erg] = 150;
  for (double t : {0.3, 0.5, 0.9}) {
    MapConstants map = prepare_material(data);
    TemperatureConstants c = prepare_temperature(map, t);
    EXPECT_EQ(c.fc, c.fb);
    expect_close(c.fp, std::exp(-(1 / t - 2) * map.qp), 1e-12, "fp, own energy");
    EXPECT_NE(c.fp, c.fv * map.ev);
  }
}

TEST(PrepareTemperature, CreepFactorWithItsOwnEnergyKeepsGrowingAboveHalfTheMeltingPoint) {
  // Ice-like data: Tm 273.15 K, plcErg 60 above VolErg 59.4, 40 steps. Four
  // steps are given up and X = qp / 0.125, about 211, so X - (1/t - 2) qp
  // passes the clamp of safe_exp from T/Tm 0.71 on.
  MaterialDataSet data = copper();
  auto& p = data.parameters;
  p[material::p_t_melt] = p[material::p_phs_ch] = 273.15;
  p[material::p_vol_erg] = 59.4;
  p[material::p_plc_erg] = 60;
  p[material::p_bdy_erg] = p[material::p_cor_erg] = 38.3;
  MapConstants map = prepare_material(data);
  ASSERT_FALSE(map.equal_vol_plc);
  ASSERT_EQ(map.bad_steps, 4);
  ASSERT_NEAR(map.exp_fix, 211.4, 0.1);
  for (double t : {0.2, 0.5, 0.7, 0.72, 0.9, 1.0}) {
    TemperatureConstants c = prepare_temperature(map, t);
    expect_close(c.fp, std::exp(-(1 / t - 2) * map.qp), 1e-12, "fp");
    // Below the clamp the factor is the single exponential, bit for bit.
    double single = map.exp_fix - (1 / t - 2) * map.qp;
    if (single <= kExpLimit) {
      EXPECT_EQ(c.fp, safe_exp(single) * map.efix) << "t " << t;
    }
  }
}

TEST(ShearModulus, LinearLawPhaseChangeAndLowerLimit) {
  struct Case {
    double a, phase_change, t, expected;
    const char* rule;
  };
  // Tm 1000 K and mu0 50 GPa: mu0' = 50 (1 + 300 a / 1000).
  const Case cases[] = {
      {0.5, 1000, 0.4, 57.5 * 0.8, "linear"},
      {0.5, 1000, 1.0, 57.5 * 0.5, "linear up to the melting point"},
      {0.5, 800, 0.7, 57.5 * 0.65, "linear below the phase change"},
      {0.5, 800, 0.9, 57.5 * 0.6, "held at its value at the phase change"},
      {1.5, 1000, 0.6, 72.5 * 0.1, "linear just below 0.999 / a"},
      {1.5, 1000, 0.67, 72.5 * 0.001, "a thousandth above 0.999 / a"},
      {0.0, 1000, 0.5, 50, "no temperature dependence"},
      {0.0, 1000, 1.0, 50, "no temperature dependence up to the melting point"},
      {0.0, 800, 0.9, 50, "no temperature dependence above the phase change"},
  };
  for (const Case& c : cases) {
    MapConstants map;
    map.t_melt = 1000;
    map.shear_modulus = 50;
    map.t_dep = c.a;
    map.phase_change = c.phase_change;
    EXPECT_NEAR(shear_modulus_at(map, c.t), c.expected, 1e-12) << c.rule;
    EXPECT_EQ(prepare_temperature(map, c.t).mu, shear_modulus_at(map, c.t)) << c.rule;
  }
}

TEST(ShearModulus, ZeroTemperatureDependenceGivesFiniteRatesEverywhere) {
  MaterialDataSet data = copper();
  data.parameters[material::p_t_dep] = 0;
  MapConstants map = prepare_material(data);
  EXPECT_DOUBLE_EQ(map.sr, 60.6332851835993 / (1000 * 42.1));
  for (double t : {0.0, 0.3, 0.999, 1.0}) {
    TemperatureConstants c = prepare_temperature(map, t);
    EXPECT_EQ(c.mu, 42.1) << "t " << t;
    for (double lambda : {-6.0, -3.0, -1.0}) {
      RateResult r = mechanism_rates(map, c, lambda);
      EXPECT_TRUE(std::isfinite(r.total)) << "t " << t << " lambda " << lambda;
      EXPECT_GT(r.total, 0) << "t " << t << " lambda " << lambda;
    }
  }
}

TEST(PrepareTemperature, AtZeroKelvinOnlyTheModulusIsReal) {
  MapConstants map = prepare_material(copper());
  TemperatureConstants c = prepare_temperature(map, 0);
  double mu0 = 42.1 * (1 + 300 * 0.54 / 1356);
  EXPECT_DOUBLE_EQ(c.mu, mu0);
  EXPECT_DOUBLE_EQ(c.sref, map.sr * mu0 * 1e9);
  for (double placeholder : {c.fv, c.fb, c.fc, c.fp, c.kt, c.a42, c.aht, c.alt1, c.alt2, c.go, c.dg})
    EXPECT_EQ(placeholder, map.efix);
}

}  // namespace
}  // namespace physics
