/*
 * Checks the guarded arithmetic of safe_math.h against fixed case tables: safe_exp at, beyond and
 * just inside its clamp, and safe_mul along its direct, logarithmic and capped paths with positive
 * and negative factors. Each table runs in one loop, and a failure names the argument or the path
 * taken.
 */
#include "physics/safe_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace physics {
namespace {

TEST(SafeExp, ClampsOutsideTheLimitAndIsExactInside) {
  struct Case {
    double x;
    double expected;
  };
  const Case cases[] = {
      {227.0, 3.84457e98},  {300.0, 3.84457e98},         {1e300, 3.84457e98},
      {-227.0, 2.6011e-99}, {-1e300, 2.6011e-99},        {226.9, std::exp(226.9)},
      {-226.9, std::exp(-226.9)}, {0.0, 1.0},
  };
  // EXPECT_EQ compares exactly: inside the clamp safe_exp returns std::exp itself, and outside it
  // returns the same literals the table holds.
  for (const Case& c : cases) EXPECT_EQ(safe_exp(c.x), c.expected) << "x = " << c.x;
  // NaN fails both clamp comparisons, so it falls through to std::exp, which gives NaN back.
  EXPECT_TRUE(std::isnan(safe_exp(NAN)));
}

TEST(SafeMul, TakesTheDirectTheLogarithmicOrTheCappedPath) {
  struct Case {
    double x, y;
    double expected;
    double tolerance;  // relative
    const char* path;
  };
  // A tolerance of 0 asks for an exact match; the logarithmic path computes exp(log x + log y),
  // which only comes close, e.g. 1e100 * 1e-50 comes back near 1e50.
  const Case cases[] = {
      {2.0, 3.0, 6.0, 0, "direct"},
      {1e99, 1e99, 1e99 * 1e99, 0, "direct, both just below 1e100"},
      {1e100, 1e-50, 1e50, 1e-13, "logarithmic: one factor reaches 1e100"},
      {1e-50, 1e100, 1e50, 1e-13, "logarithmic, factors swapped"},
      {2e100, 3e100, 3.84457e98, 0, "logarithmic, bounded by the clamp of safe_exp"},
      {1e100, -2.0, -3.84457e98, 0, "logarithmic, one factor negative"},
      {1e200, 1e200, 1e308, 0, "capped"},
      {1e154, 1e154, 1e308, 0, "capped: 1e308 / x > y fails on equality"},
      {-2.0, 3.0, -6.0, 0, "direct, one factor negative"},
      {-1e200, 1e200, -1e308, 0, "capped, negative"},
  };
  for (const Case& c : cases) {
    double got = safe_mul(c.x, c.y);
    if (c.tolerance == 0)
      EXPECT_EQ(got, c.expected) << c.path;
    else
      EXPECT_NEAR(got, c.expected, c.tolerance * std::fabs(c.expected)) << c.path;
  }
}

}  // namespace
}  // namespace physics
