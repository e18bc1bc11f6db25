// The number layouts of the diagnostic trace, listings and data files:
// fixed notation in a field, exponent notation in a field, and integers in a
// field. Every result is right-aligned in `width` characters when it is
// shorter, and longer when it needs to be.
#pragma once

#include <string>

namespace console {

// Fixed notation with `decimals` digits after the point (none and no point
// when 0), correctly rounded.
std::string format_fixed(double value, int width, int decimals);

// Exponent notation with max(1, width - 9) digits after the point: a blank
// or "-", one digit, ".", the digits, "E", the exponent sign and four
// exponent digits, correctly rounded. format_exponent(1356, 23) is
// " 1.35600000000000E+0003".
std::string format_exponent(double value, int width);

// An integer right-aligned in `width` characters (0: the digits only).
std::string format_integer(long long value, int width);

}  // namespace console
