#include "console/pascal_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace console {

namespace {

std::string right_aligned(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// printf into a string of any length.
template <typename... Args>
std::string print(const char* layout, Args... args) {
  int size = std::snprintf(nullptr, 0, layout, args...);
  std::string text(size, '\0');
  std::snprintf(text.data(), size + 1, layout, args...);
  return text;
}

// Infinities and NaNs have no digits to lay out.
std::string non_finite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::string format_fixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) return right_aligned(non_finite(value), width);
  return right_aligned(print("%.*f", std::max(decimals, 0), value), width);
}

std::string format_exponent(double value, int width) {
  if (!std::isfinite(value)) return right_aligned(non_finite(value), width);
  int digits = std::max(1, width - 9);
  // printf rounds correctly and gives at least two exponent digits; the
  // layout wants a blank for the plus sign and four exponent digits.
  std::string text = print("%.*E", digits, value);
  size_t e = text.find('E');
  int exponent = std::atoi(text.c_str() + e + 1);
  std::string mantissa = text.substr(0, e);
  if (mantissa[0] != '-') mantissa.insert(0, 1, ' ');
  return right_aligned(
      print("%sE%c%04d", mantissa.c_str(), exponent < 0 ? '-' : '+', std::abs(exponent)), width);
}

std::string format_integer(long long value, int width) {
  return right_aligned(std::to_string(value), width);
}

}  // namespace console
