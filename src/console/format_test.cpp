#include "console/format.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace console {
namespace {

struct Case {
  double value;
  int mode;
  const char* text;
};

TEST(FormatNumber, Table) {
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      // Fixed form: as many decimals as needed, within the room left.
      {3.14159, kRight, "   3.14159"},
      {1234.5, kRight, "    1234.5"},
      {0.0123, kRight, "    0.0123"},
      {-0.0123, kRight, "   -0.0123"},
      {0, kRight, "         0"},
      {-0.0, kRight, "         0"},
      {12345678.25, kRight, "  12345678"},
      {10.1234567, kRight, "10.1234567"},
      // 100 counts as two integer digits (its logarithm quotient is just
      // below 2), 101 as three.
      {100.1234567, kRight, "100.123457"},
      {101.1234567, kRight, " 101.12346"},
      {2.99999999, kRight, "         3"},
      // Cut after the point: the point goes, a blank comes in front.
      {-10000000.5, kRight, " -10000000"},
      {-10000000.5, kLeft, "-10000000 "},
      {-10000000.5, kCentre, " -10000000"},
      // Rounding up to ten whole digits would lose a digit in the cut.
      {-999999999.7, kRight, " -10.0E+08"},
      {999999999.7, kRight, "1000000000"},
      // Where the forms switch.
      {0.009, kRight, "   9.0E-03"},
      {0.0091, kRight, "    0.0091"},
      {1e9, kRight, "  10.0E+08"},
      {999999999, kRight, " 999999999"},
      // Exponent form.
      {1.5e9, kRight, "   1.5E+09"},
      {-1.5e9, kRight, "  -1.5E+09"},
      {0.005, kRight, "   5.0E-03"},
      {0.00123456, kRight, " 1.235E-03"},
      {0.001, kRight, "   1.0E-03"},
      {1234500000, kRight, " 1.234E+09"},  // mantissa tie goes to even
      {1235500000, kRight, " 1.236E+09"},
      {1e100, kRight, "  10.0E+99"},
      {1e-100, kRight, "   1.0E-100"},
      {1e-310, kRight, "   1.0E-310"},  // 10^313 does not fit a double
      {1e-321, kRight, " 1.0E-0321"},
      {-5e-324, kLeft, "-4.9E-0324"},
      // Too large, or not a number.
      {1e101, kRight, "*"},
      {-1e101, kLeft, "*         "},
      {1e300, kCentre, "     *    "},
      {inf, kRight, "*"},
      {std::nan(""), kRight, "*"},
      // Left-aligned and centred.
      {1.5e9, kLeft, "1.5E+09   "},
      {0.00123456, kLeft, "1.235E-03 "},
      {0.00123456, kCentre, " 1.235E-03"},
      {2.5, kCentre, "    2.5   "},
      {3.14159, kLeft, "3.14159   "},
      {12345678.25, kCentre, " 12345678 "},
      // Any other mode is right-aligned.
      {2.5, 7, "       2.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_number(c.value, c.mode), c.text) << c.value << " mode " << c.mode;
}

TEST(RoundToReal48, KeepsFortySignificantBits) {
  EXPECT_EQ(round_to_real48(1 + std::ldexp(1.0, -39)), 1 + std::ldexp(1.0, -39));
  EXPECT_EQ(round_to_real48(1 + std::ldexp(1.0, -41)), 1);
  // Ties go to the even neighbour.
  EXPECT_EQ(round_to_real48(1 + std::ldexp(1.0, -40)), 1);
  EXPECT_EQ(round_to_real48(-(1 + std::ldexp(3.0, -40))), -(1 + std::ldexp(1.0, -38)));
}

TEST(RoundToReal48, RangeLimits) {
  EXPECT_EQ(round_to_real48(std::ldexp(1.0, -128)), std::ldexp(1.0, -128));
  EXPECT_EQ(round_to_real48(std::ldexp(1.0, -129)), 0);
  EXPECT_EQ(round_to_real48(-1e-39), 0);
  // Above the range the value is left as it is.
  EXPECT_EQ(round_to_real48(1e39 + 1e23), 1e39 + 1e23);
}

TEST(WriteNumber, WritesAtTheCursor) {
  platform::Console console;
  console.gotoxy(5, 2);
  write_number(console, 1e-39);
  write_number(console, -2.5);
  write_number(console, 1e150);
  EXPECT_EQ(console.row_text(2, 1, 30), "             0      -2.5*     ");
  EXPECT_EQ(console.wherex(), 26);
}

}  // namespace
}  // namespace console
