// Copper at points of its deformation-mechanism map where the dominant
// mechanism is known, and every rate at two points against values worked
// out independently from the published data.
#include <gtest/gtest.h>

#include <cmath>

#include "physics/rates.h"
#include "physics/safe_math.h"
#include "physics/test_materials.h"

namespace physics {
namespace {

double lambda_of(double sigma) { return std::log(sigma) / kLn10; }

TEST(Copper, DominantMechanismAcrossTheMap) {
  struct Case {
    double t, sigma;  // T/Tm, shear stress / modulus
    int dominant;
    double total;  // 1/s
  };
  const Case cases[] = {
      {0.8, 1e-3, mech_power_law_ht, 3.0869593010617924e-2},  // hot, moderate stress
      {0.5, 1e-3, mech_power_law_ht, 6.310077887759586e-08},
      {0.4, 2e-3, mech_power_law_lt, 5.082734597463774e-08},  // cooler: core diffusion
      {0.9, 1e-5, mech_volume_diffusion, 5.674747993588046e-08},  // low stress near Tm
      {0.5, 1e-5, mech_boundary_diffusion, 2.805622831327546e-12},
      {0.2, 4e-3, mech_obstacle_glide, 6.597519789111119e-03},  // cold, high stress
      {0.6, 1e-2, mech_phonon_drag, 19678.84130987647},  // past the obstacles
      {0.1, 1e-6, mech_elastic, 2.5e-20},  // nothing reaches the floor
  };
  MapConstants map = prepare_material(samples::copper());
  long calls = 0;
  for (const Case& c : cases) {
    TemperatureConstants column = prepare_temperature(map, c.t);
    RateResult r = mechanism_rates(map, column, lambda_of(c.sigma));
    ++calls;
    EXPECT_EQ(r.dominant, c.dominant) << "T/Tm " << c.t << " stress " << c.sigma << ": "
                                      << mechanism_plot_label(r.dominant);
    // 1e-5: high-temperature creep, which sits at the floor in the
    // reference values, really runs at about 1e-17 /s and adds to the total.
    EXPECT_NEAR(r.total, c.total, 1e-5 * c.total) << "T/Tm " << c.t << " stress " << c.sigma;
  }
  EXPECT_EQ(map.sr_count, calls);
}

TEST(Copper, EveryRateAgainstIndependentValues) {
  struct Case {
    double t, sigma;
    double rates[8];  // mechanisms 6..13
  };
  const Case cases[] = {
      // Power-law breakdown (stress above half the breakdown stress).
      {0.8, 1e-3,
       {1.367024239841926e-07, 5.789811387818792e-07, 0.030868877327055157,
        2.7909550737110332e-05, 1e-20, 11201.849949957958, 1490.5795373241117,
        1639.637491056523}},
      // Plain power law.
      {0.8, 1e-5,
       {1.3670242398419262e-09, 5.789811387818794e-09, 4.730553043587577e-12,
        3.481156473864543e-19, 1e-20, 0.5119583357405841, 14.905795373241117, 16.396374910565232}},
      // Obstacle glide and low-temperature creep, cold.
      {0.2, 4e-3,
       {1e-20, 5e-21, 1e-20, 1.7751583856024153e-14, 0.006597519789111119, 5618.757769303862,
        21891.418563922947, 24080.560420315243}},
  };
  MapConstants map = prepare_material(samples::copper());
  for (const Case& c : cases) {
    TemperatureConstants column = prepare_temperature(map, c.t);
    RateResult r = mechanism_rates(map, column, lambda_of(c.sigma));
    for (int i = 6; i <= 13; ++i) {
      double expected = c.rates[i - 6];
      EXPECT_NEAR(r.rates[i], expected, 1e-9 * expected)
          << "T/Tm " << c.t << " stress " << c.sigma << " rate " << i;
    }
  }
}

}  // namespace
}  // namespace physics
