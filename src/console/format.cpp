#include "console/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console/pascal_format.h"

namespace console {
namespace {

constexpr int kFieldWidth = 10;
constexpr double kFractionScale = 10000000.0;  // seven decimals
constexpr double kLn10 = 2.302585093;          // slightly above ln 10

// The decimal logarithm the way the number layout has always computed it:
// a power of ten at or above 10 comes out just below its exponent.
double decimal_log(double x) { return std::log(x) / kLn10; }

// 10^n for n >= 0, as a product of tens.
double power_of_ten(int n) {
  double p = 1.0;
  for (int i = 0; i < n; ++i) p *= 10.0;
  return p;
}

// value * 10^n. Below about 1E-304 the power itself would overflow a double,
// so there the value is brought up by 10^300 first.
double scale_up(double value, int n) {
  if (n > 308) {
    value *= power_of_ten(300);
    n -= 300;
  }
  return value * power_of_ten(n);
}

int trailing_zeros(long long n, int most) {
  int count = 0;
  while (count < most && n % 10 == 0) {
    n /= 10;
    ++count;
  }
  return count;
}

// `value` with `decimals` decimals, right-aligned in `width` (0: no padding).
std::string fixed(double value, int decimals, int width) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}

std::string fixed_form(double value, double a, int mode) {
  double i = std::trunc(a);
  long long f = std::llrint((a - i) * kFractionScale);  // ties to even
  int decimals = 0;
  if (f != 0) {
    int digits = i == 0 ? 0 : static_cast<int>(std::trunc(decimal_log(i))) + 1;
    int room = kFieldWidth - digits - 2;
    if (room > 0) decimals = std::min(7 - trailing_zeros(f, 7), room);
  }
  return fixed(value, decimals, mode == kRight ? kFieldWidth : 0);
}

std::string exponent_form(double value, double a, int mode) {
  double quotient = std::trunc(decimal_log(a));
  if (!(quotient <= 99)) return "*";  // also infinities and NaN
  int e = static_cast<int>(quotient);
  double m;
  if (a < 1) {
    m = scale_up(value, std::abs(e) + 4);
  } else {
    ++e;
    m = value / power_of_ten(std::abs(e - 4));
  }
  m = std::nearbyint(m);  // ties to even
  int decimals = std::max(3 - trailing_zeros(std::llrint(std::fabs(m)), 4), 1);
  char exponent[12];
  std::snprintf(exponent, sizeof exponent, "%02d", std::abs(e - 1));
  return fixed(m / 1000, decimals, mode == kRight ? 6 : 0) + (a >= 1 ? "E+" : "E-") + exponent;
}

}  // namespace

std::string format_number(double value, int mode) {
  if (mode != kCentre && mode != kLeft) mode = kRight;
  if (value == 0) value = 0;  // no "-0"
  double a = std::fabs(value);

  std::string text;
  if (a == 0 || (a > 0.009 && a < 1e9)) {
    text = fixed_form(value, a, mode);
    if (text.size() > kFieldWidth) {
      // Cutting to the field drops decimals; where it would drop digits of
      // the whole part (a negative value rounding up to ten digits) the
      // value shown would be ten times too small, so it is shown in the
      // exponent form instead.
      if (text.find('.') >= kFieldWidth)
        text = exponent_form(value, a, mode);
      else
        text.resize(kFieldWidth);
    }
  } else if (a <= 1e-320) {
    // Too small for a four-digit mantissa: the standard exponent notation.
    text = format_exponent(value, kFieldWidth);
  } else {
    text = exponent_form(value, a, mode);
  }

  // A fixed text cut just after its point loses the point.
  if (!text.empty() && text.back() == '.') {
    text.pop_back();
    if (mode == kRight) text = " " + text;
  }
  if (mode == kCentre && text.size() < kFieldWidth) {
    size_t p = kFieldWidth - text.size();
    text = std::string(p - p / 2, ' ') + text + std::string(p / 2, ' ');
  } else if (mode == kLeft && text.size() < kFieldWidth) {
    text.append(kFieldWidth - text.size(), ' ');
  }
  return text;
}

double round_to_real48(double value) {
  if (value == 0 || !std::isfinite(value)) return value;
  int exponent;
  double fraction = std::frexp(value, &exponent);  // 0.5 <= |fraction| < 1
  // Above the format's range: leave the value as it is.
  if (exponent > 127) return value;
  double rounded = std::ldexp(std::nearbyint(std::ldexp(fraction, 40)), exponent - 40);
  if (std::fabs(rounded) < std::ldexp(1.0, -128)) return 0;
  return rounded;
}

void write_number(platform::Console& console, double value) {
  console.write(format_number(round_to_real48(value), kRight));
}

}  // namespace console
