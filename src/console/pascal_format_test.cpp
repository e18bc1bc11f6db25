/*
 * Checks the three number layouts of pascal_format.h, and their output for infinities and NaN,
 * against exact strings. Each table case streams its inputs when it fails, so the failing width or
 * decimals can be seen.
 */
#include "console/pascal_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace console {
namespace {

// The number of digits after the point is width - 9, and at least 1. Width 23 gives 14 digits and
// width 12 gives 3. Widths 7, 9 and 10 all give one digit and the same 10-character text, which is
// longer than a field narrower than 10. With one digit, 9.96 rounds to 1.0 and moves into the next
// exponent. 4.9e-324 and 1e308 show that three-digit exponents still take four places.
TEST(PascalFormatExponent, DigitsFromTheWidthAndFourExponentDigits) {
  struct Case {
    double value;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {1356, 23, " 1.35600000000000E+0003"},  // the data-file layout
      {60.6332851835993, 23, " 6.06332851835993E+0001"},
      {1.25944584382872e-3, 23, " 1.25944584382872E-0003"},
      {-2.56e-10, 23, "-2.56000000000000E-0010"},
      {0.1, 23, " 1.00000000000000E-0001"},  // correctly rounded, not 9.99...
      {1e-20, 12, " 1.000E-0020"},
      {0.0019729, 7, " 2.0E-0003"},  // narrower than the shortest form: 10 characters
      {0.0019729, 9, " 2.0E-0003"},
      {0.0019729, 10, " 2.0E-0003"},
      {0.0019729, 11, " 1.97E-0003"},
      {9.96, 9, " 1.0E+0001"},  // rounding carries into the exponent
      {-9.96, 9, "-1.0E+0001"},
      {0.0, 9, " 0.0E+0000"},
      {1e308, 9, " 1.0E+0308"},
      {2.6011e-99, 9, " 2.6E-0099"},
      {4.9e-324, 9, " 4.9E-0324"},
      {3.84457e98, 14, " 3.84457E+0098"},
      {123.456, 16, " 1.2345600E+0002"},  // every width from 10 on is filled by digits
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_exponent(c.value, c.width), c.expected) << c.value << " width " << c.width;
}

TEST(PascalFormatFixed, DecimalsRoundingAndAlignment) {
  struct Case {
    double value;
    int width, decimals;
    const char* expected;
  };
  const Case cases[] = {
      {0.5, 8, 4, "  0.5000"},
      {506.8668126251053, 7, 3, "506.867"},
      {174.7330944809586, 10, 4, "  174.7331"},
      {-3.14159, 8, 3, "  -3.142"},
      {123456.789, 5, 1, "123456.8"},  // longer than the field
      {2.75, 5, 0, "    3"},           // no decimals: no point
      {0.999, 6, 2, "  1.00"},
      {1e20, 0, 0, "100000000000000000000"},
      {42.0, 0, 2, "42.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_fixed(c.value, c.width, c.decimals), c.expected)
        << c.value << " " << c.width << ":" << c.decimals;
}

// A field narrower than the digits leaves the number whole, and a field one wider than "-7" adds
// exactly one blank.
TEST(PascalFormatInteger, RightAlignedOrBareDigits) {
  EXPECT_EQ(format_integer(42, 5), "   42");
  EXPECT_EQ(format_integer(-7, 3), " -7");
  EXPECT_EQ(format_integer(123456, 2), "123456");
  EXPECT_EQ(format_integer(31415, 0), "31415");
}

// Non-finite values come out as words padded to the width, and negative infinity keeps its sign.
TEST(PascalFormatNonFinite, ValuesStayReadable) {
  EXPECT_EQ(format_exponent(INFINITY, 9), "      INF");
  EXPECT_EQ(format_exponent(-INFINITY, 9), "     -INF");
  EXPECT_EQ(format_fixed(NAN, 8, 2), "     NAN");
}

}  // namespace
}  // namespace console
