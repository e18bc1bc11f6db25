// Ticks and texts of the axes, and the geometry that keeps labels apart.
#include "figure/layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace figure {
namespace {

TEST(FigureTexts, RatesAsPowersOfTenAndTicksAtTheirValues) {
  EXPECT_EQ(rate_text(1e-6), "10⁻⁶ s⁻¹");
  EXPECT_EQ(rate_text(3e-5), "3×10⁻⁵ s⁻¹");
  EXPECT_EQ(rate_text(100), "10² s⁻¹");
  EXPECT_EQ(rate_text(1), "10⁰ s⁻¹");
  // Shear stress in MPa at a modulus of 42.1 GPa: each number where its
  // own value lies.
  const double offset = -std::log10(42.1e3);
  for (const Tick& t : scaled_decade_ticks(-6, -1, offset)) {
    if (t.label.empty() || t.label.find("10") == 0) continue;
    EXPECT_NEAR(std::pow(10.0, t.at - offset), std::stod(t.label), 1e-9 * std::stod(t.label)) << t.label;
  }
  const std::vector<Tick> t = linear_ticks(0, 1, 0.1, 0.2);
  ASSERT_EQ(t.size(), 11u);
  EXPECT_EQ(t[2].label, "0.2");
  EXPECT_EQ(t[1].label, "");
  // Round degrees Celsius along T/Tm for copper (1356 K).
  for (const Tick& c : celsius_ticks(0, 1, 1356)) EXPECT_NEAR(c.at * 1356 - 273.15, std::stod(c.label), 1e-6);
}

TEST(FigureTexts, PowersOfTenForEveryExponent) {
  const struct {
    int exponent;
    const char* text;
  } cases[] = {{0, "10⁰"}, {-6, "10⁻⁶"}, {12, "10¹²"},
               {INT_MAX, "10²¹⁴⁷⁴⁸³⁶⁴⁷"}, {INT_MIN, "10⁻²¹⁴⁷⁴⁸³⁶⁴⁸"}};
  for (const auto& c : cases) EXPECT_EQ(power_of_ten(c.exponent), c.text) << c.exponent;
}

TEST(FigureTexts, RatesThatAreNoPowerOfTenWrittenAsNumbers) {
  const struct {
    double rate;
    const char* text;
  } cases[] = {{0, "0 s⁻¹"}, {-1e-6, "-1e-06 s⁻¹"}, {NAN, "nan s⁻¹"}, {INFINITY, "inf s⁻¹"}};
  for (const auto& c : cases) EXPECT_EQ(rate_text(c.rate), c.text) << c.rate;
}

// However long an axis, or however little it holds a range of numbers
// (a modulus of zero or below makes the MPa scale's offset NaN), its ticks
// are few, at their values and in order.
TEST(FigureTicks, BoundedOnAnyAxis) {
  const double nan = std::nan("");
  const struct {
    const char* what;
    std::vector<Tick> ticks;
    size_t least, most;
  } cases[] = {
      {"T/Tm 0 to 1", linear_ticks(0, 1, 0.1, 0.2), 11, 11},
      {"T/Tm 0 to 100000", linear_ticks(0, 1e5, 0.1, 0.2), 2, 61},
      {"T/Tm from -1e8", linear_ticks(-1e8, 1, 0.1, 0.2), 2, 61},
      {"T/Tm to 1e20", linear_ticks(0, 1e20, 0.1, 0.2), 2, 61},
      {"T/Tm to NaN", linear_ticks(0, nan, 0.1, 0.2), 0, 0},
      {"stress 1e-6 to 0.1", decade_ticks(-6, -1), 46, 46},
      {"rate 1e-300 to 1e300", decade_ticks(-300, 300, 2), 2, 31},
      {"rate 1e-40 to 1e40", decade_ticks(-40, 40, 2), 2, 31},
      {"beyond any double", decade_ticks(-1e20, 1e20), 0, 0},
      {"MPa at a modulus of zero or below", scaled_decade_ticks(-6, -1, -std::log10(-1.0)), 0, 0},
      {"MPa at a tiny modulus", scaled_decade_ticks(-6, -1, 300), 1, 46},
      {"°C for copper", celsius_ticks(0, 1, 1356), 5, 8},
      {"°C at a melting point of 1e20 K", celsius_ticks(0, 1, 1e20), 2, 8},
      {"°C from T/Tm -1e6", celsius_ticks(-1e6, 1, 1356), 1, 8},
      {"°C at a melting point of zero", celsius_ticks(0, 1, 0), 0, 0},
      {"°C at a melting point below zero", celsius_ticks(0, 1, -100), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_GE(c.ticks.size(), c.least) << c.what;
    EXPECT_LE(c.ticks.size(), c.most) << c.what;
    for (size_t k = 0; k < c.ticks.size(); ++k) {
      EXPECT_TRUE(std::isfinite(c.ticks[k].at)) << c.what;
      if (k > 0) {
        EXPECT_GT(c.ticks[k].at, c.ticks[k - 1].at) << c.what;
      }
    }
  }
  // A long log axis has a number at every tick it keeps.
  for (const Tick& t : decade_ticks(-300, 300, 2))
    EXPECT_EQ(t.label, power_of_ten(static_cast<int>(std::lround(t.at)))) << t.at;
}

TEST(LabelBoxes, OverlapCrossingAndContainmentOfTurnedBoxes) {
  const LabelBox flat{{10, 10}, 8, 2, 0};
  const LabelBox steep{{10, 10}, 8, 2, 90};
  struct Case {
    const char* what;
    LabelBox other;
    bool overlap;
  } cases[] = {
      {"the same place", flat, true},
      {"crossed at right angles", steep, true},
      {"side by side, touching", {{18, 10}, 8, 2, 0}, false},
      {"just overlapping", {{17.9, 10}, 8, 2, 0}, true},
      {"above, clear", {{10, 12.5}, 8, 2, 0}, false},
      // Within each other's outer rectangle, but turned apart.
      {"turned 45 degrees, beside the corner", {{16, 13.5}, 8, 1, 45}, false},
      {"turned 45 degrees, over the corner", {{13.5, 12}, 8, 1, 45}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(boxes_overlap(flat, c.other), c.overlap) << c.what;
    EXPECT_EQ(boxes_overlap(c.other, flat), c.overlap) << c.what;
  }
  EXPECT_TRUE(box_crosses_segment(flat, {10, 0}, {10, 20}));
  EXPECT_FALSE(box_crosses_segment(flat, {0, 12}, {20, 12}));
  EXPECT_TRUE(box_crosses_segment(steep, {0, 12}, {20, 12}));  // 8 tall once turned
  EXPECT_TRUE(box_inside(flat, {5, 8, 10, 4}));
  EXPECT_FALSE(box_inside(steep, {5, 8, 10, 4}));
}

}  // namespace
}  // namespace figure
