#include "console/pascal_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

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
  const int digits = std::max(1, width - 9);
  // to_chars rounds correctly, as printf does, and is several times faster:
  // the diagnostic files hold hundreds of thousands of these numbers. The
  // layout wants a blank for the plus sign and four exponent digits.
  char buffer[400];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value,
                                               std::chars_format::scientific, digits);
  const std::string_view text(buffer, r.ptr - buffer);
  const size_t e = text.find('e');
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  std::string out;
  out.reserve(static_cast<size_t>(std::max(width, 0)) + e + 8);
  if (text[0] != '-') out += ' ';
  out.append(text.substr(0, e));
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  for (int divisor : {1000, 100, 10, 1}) out += static_cast<char>('0' + magnitude / divisor % 10);
  return right_aligned(std::move(out), width);
}

std::string format_integer(long long value, int width) {
  return right_aligned(std::to_string(value), width);
}

}  // namespace console
