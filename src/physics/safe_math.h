// Guarded arithmetic for the rate equations: an exponential whose argument
// is clamped at +-227 and a product capped at 1e308, so that no rate of any
// mechanism overflows or underflows a double.
#pragma once

#include <cmath>

namespace physics {

// Physical and numerical constants, as literal values.
constexpr double kGasConstant = 8.314408694;  // J/(mol K)
constexpr double kBoltzmann = 1.380662e-23;   // J/K
constexpr double kLn10 = 2.302585093;
constexpr double kPi = 3.141592654;

// The clamp of safe_exp and the values it returns outside it: exp(227)
// written with six digits and exp(-227) with five.
constexpr double kExpLimit = 227.0;
constexpr double kExpHigh = 3.84457e98;
constexpr double kExpLow = 2.6011e-99;

// The cap of safe_mul.
constexpr double kProductCap = 1e308;

// exp(x) for -227 < x < 227; kExpHigh at and above 227, kExpLow at and
// below -227. A NaN argument gives NaN. Inline: the rate equations call it
// a dozen times per point.
inline double safe_exp(double x) {
  if (x >= kExpLimit) return kExpHigh;
  if (x <= -kExpLimit) return kExpLow;
  return std::exp(x);
}

// x * y, capped at 1e308. Factors of 1e100 and more are multiplied through
// their logarithms, so there the result is also bounded by kExpHigh.
// Inline for the common case of two moderate factors, whose product is
// always below the cap.
double safe_mul_large(double x, double y);
inline double safe_mul(double x, double y) {
  if (std::fabs(x) < 1e100 && std::fabs(y) < 1e100) return x * y;
  return safe_mul_large(x, y);
}

}  // namespace physics
