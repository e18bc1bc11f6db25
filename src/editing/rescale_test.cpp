/*
 * Checks the power arithmetic through round trips, an unchanged exponent and a negative exponent.
 * It also checks each kind of input that must yield nothing, and that the screen-level call acts
 * only for n-plc. When it does act, it writes the value at window columns 49..58 and leaves
 * storing the exponent to the caller.
 */
#include "editing/rescale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editing/test_support.h"

namespace editing {
namespace {

using namespace testing_support;

TEST(RescaledReferenceStress, KeepsStressToThePowerUnchanged) {
  EXPECT_NEAR(*rescaled_reference_stress(100, 5, 4), 316.227766, 1e-6);
  EXPECT_NEAR(*rescaled_reference_stress(316.227766, 4, 5), 100, 1e-6);
  // Equal exponents give a ratio of 1, so the stress comes back unchanged.
  EXPECT_NEAR(*rescaled_reference_stress(60.6, 4.8, 4.8), 60.6, 1e-12);
  // A ratio of -1 inverts the stress: 100^-1 = 0.01.
  EXPECT_NEAR(*rescaled_reference_stress(100, 5, -5), 0.01, 1e-15);
}

TEST(RescaledReferenceStress, UndefinedCasesGiveNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double stress, old_exponent, new_exponent;
  };
  // The last two cases are finite inputs whose result is unusable: 1e300^100 overflows to infinity
  // and 1e-300^100 underflows to 0.
  const Case cases[] = {
      {0, 5, 4},       {-100, 5, 4},   {-32768, 5, 4}, {100, 5, 0},   {nan, 5, 4},
      {100, nan, 4},   {100, 5, nan},  {inf, 5, 4},    {100, inf, 4},
      {1e300, 100, 1},  // overflows
      {1e-300, 100, 1},  // underflows to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stress << " " << c.old_exponent << " " << c.new_exponent);
    EXPECT_FALSE(rescaled_reference_stress(c.stress, c.old_exponent, c.new_exponent));
  }
}

TEST(RescaleReferenceStress, ActsOnlyForTheExponentAndShowsTheNewStress) {
  Session session("");
  material::MaterialDataSet data;
  data.parameters[material::p_n_plc] = 5;
  data.parameters[material::p_srs_plc] = 100;

  // Any index other than n-plc returns at once, leaving the value and row 20 blank.
  rescale_reference_stress(session.console, data, material::p_cor_erg, 4, 20);
  EXPECT_EQ(data.parameters[material::p_srs_plc], 100);
  EXPECT_EQ(session.row(20, 49, 58), "          ");

  rescale_reference_stress(session.console, data, material::p_n_plc, 4, 20);
  EXPECT_NEAR(data.parameters[material::p_srs_plc], 316.23, 0.005);
  EXPECT_EQ(session.row(20, 49, 58), " 316.22777");
  EXPECT_EQ(session.foreground(50, 20), platform::light_grey);
  // The low four bits of text_attr hold the current foreground.
  EXPECT_EQ(session.console.text_attr() & 0x0F, platform::yellow);
  // The exponent itself is the caller's to store.
  EXPECT_EQ(data.parameters[material::p_n_plc], 5);

  // An undefined power leaves Srsplc and its line alone.
  Session other("");
  // A stress of 0 has no logarithm, so the rescale yields nothing.
  data.parameters[material::p_srs_plc] = 0;
  // A fresh session shows that the failed call wrote nothing on row 20.
  rescale_reference_stress(other.console, data, material::p_n_plc, 3, 20);
  EXPECT_EQ(data.parameters[material::p_srs_plc], 0);
  EXPECT_EQ(other.row(20, 49, 58), "          ");
}

}  // namespace
}  // namespace editing
