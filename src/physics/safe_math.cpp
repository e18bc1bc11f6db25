#include "physics/safe_math.h"

namespace physics {

double safe_mul_large(double x, double y) {
  // The guards look at magnitudes, so a negative factor keeps its product
  // (a plain 1e308 / x > y test would turn -2 * 3 into the cap).
  double ax = std::fabs(x), ay = std::fabs(y);
  double sign = (x < 0) != (y < 0) ? -1.0 : 1.0;
  // Written as a negated test so that a NaN quotient also gives the cap.
  if (!(kProductCap / ax > ay)) return sign * kProductCap;
  if (ay < 1e100 && ax < 1e100) return x * y;
  return sign * safe_exp(std::log(ax) + std::log(ay));
}

}  // namespace physics
