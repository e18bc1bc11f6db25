// The ten-character number text of every screen, listing and plot label:
// fixed notation with as many decimals as the value needs (up to eight
// significant digits), and an exponent form with a four-digit mantissa for
// magnitudes at or below 0.009 and from 1E9 on.
#pragma once

#include <string>

#include "platform/console.h"

namespace console {

// Layout modes of format_number; any other value acts as kRight.
constexpr int kRight = -1;
constexpr int kCentre = 0;
constexpr int kLeft = 1;

// `value` as a text of 10 characters, right-aligned, centred or left-aligned.
// Other lengths: a magnitude of about 1E100 or more, an infinity or a NaN
// gives "*" (padded to 10 in modes 0 and 1); negative decimal exponents
// below -99 give 11 characters ("   1.0E-100"); magnitudes at or below
// 1E-320 give the standard exponent notation of format_exponent(value, 10),
// as in " 9.9E-0324".
//
// Decimal logarithms are ln(x) / 2.302585093, powers of ten are products of
// tens, and the fraction and mantissa are rounded to nearest, ties to even;
// these decide where the forms switch and must not be "improved". Writing a
// value "with d decimals" rounds the double correctly (as printf does).
std::string format_number(double value, int mode);

// Writes format_number(value, kRight) at the cursor, after rounding the value
// to the 48-bit real format of the data sets: 40 significant bits, nearest
// with ties to even; magnitudes below 2^-128 (about 2.9E-39) show as 0.
// Magnitudes above that format's largest value (about 1.7E+38) are shown
// unrounded, as format_number gives them, rather than clamped to a limit the
// user never typed.
void write_number(platform::Console& console, double value);

// `value` rounded to the 48-bit real format as described for write_number.
double round_to_real48(double value);

}  // namespace console
