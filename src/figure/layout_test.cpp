// Ticks and texts of the axes, and the geometry that keeps labels apart.
#include "figure/layout.h"

#include <gtest/gtest.h>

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
