/*
 * Tests the information box and the contour legend on a plot screen. Each test fills the plot with
 * lines, draws, then checks that each text is found exactly once at its scaled position, that the
 * cleared boxes are dark, and that the edges and the area outside each box stay lit.
 */
#include "map/info_box.h"

#include <gtest/gtest.h>

#include "console/format.h"
#include "map/test_support.h"

namespace map {
namespace {

using testing::lit_in;
using testing::PlotScreen;
using testing::texts_reading;

// Only the grain size is set; the remaining variables keep their defaults.
material::MaterialDataSet with_grain_size(double microns) {
  material::MaterialDataSet data;
  data.variables[material::v_kor_gsz] = microns;
  return data;
}

platform::FixedClock tuesday_5_may_1992() {
  platform::DateTime t;
  t.year = 1992;
  t.month = 5;
  t.day = 5;
  t.day_of_week = 2;
  t.hour = 9;
  t.minute = 7;
  return platform::FixedClock(t);
}

TEST(InfoBox, NameGrainSizeAndDateInTheClearedQuarter) {
  PlotScreen screen;
  platform::Graphics& g = screen.graphics;
  const Plot& p = screen.plot;
  // Lines on every third row, so a cleared area shows as unlit pixels.
  for (int y = p.y0 + 1; y < p.y1; y += 3) g.line(p.x0 + 1, y, p.x1 - 1, y);  // contours, say
  platform::FixedClock clock = tuesday_5_may_1992();
  draw_info_box(p, with_grain_size(100), "COPPER", clock);

  auto name = texts_reading(g, "COPPER");
  auto grain = texts_reading(g, "d = 100.0 um");
  auto date = texts_reading(g, "5 May  1992");
  ASSERT_EQ(name.size(), 1u);
  ASSERT_EQ(grain.size(), 1u);
  ASSERT_EQ(date.size(), 1u);
  // Text coordinate (465, 24) is pixel (465, 58): the text's middle.
  EXPECT_EQ(grain[0].left, 465);
  EXPECT_EQ(grain[0].top, 58 - 4);
  // The text's middle sits at the text coordinate scaled by sy and rounded, and its top is 4
  // pixels above that.
  EXPECT_EQ(name[0].top, rnd(16 * p.sy) - 4);
  EXPECT_EQ(date[0].top, rnd(48 * p.sy) - 4);

  // The quarter is clear up to six pixels inside the frame's top and right
  // sides, and edged at its left and bottom.
  int left = p.x0 + rnd(3 * p.w / 4.0), bottom = p.y0 + rnd(p.h / 4.0);
  // Rows just below the six-pixel margin under the frame's top, and just above the bottom edge,
  // are dark.
  EXPECT_EQ(lit_in(g, {left + 2, p.y0 + 7, p.x1 - 7, p.y0 + 10}), 0);
  EXPECT_EQ(lit_in(g, {left + 2, bottom - 8, p.x1 - 7, bottom - 2}), 0);
  EXPECT_GT(lit_in(g, {p.x1 - 4, p.y0 + 1, p.x1 - 1, bottom - 1}), 0) << "the six pixels keep their lines";
  // The left and bottom edges are lit along their whole length, ends included, hence the +1.
  EXPECT_EQ(lit_in(g, {left, p.y0, left, bottom}), bottom - p.y0 + 1);
  EXPECT_EQ(lit_in(g, {left, bottom, p.x1, bottom}), p.x1 - left + 1);
}

TEST(InfoBox, GrainSizeInMicrometresOrNanometres) {
  struct Case {
    double microns;
    const char* text;
  } cases[] = {
      {100, "d = 100.0 um"}, {0.05, "d = 50.0 nm"}, {0.09, "d = 90.0 nm"}, {0.11, "d =  0.1 um"},
      {12.34, "d = 12.3 um"},
      // Through metres and back, 0.1 um comes out a hair below 0.1.
      {0.1, "d = 100.0 nm"},
  };
  for (const Case& c : cases) {
    PlotScreen screen(false, true);
    // A default clock: the date is not checked here.
    platform::FixedClock clock;
    draw_info_box(screen.plot, with_grain_size(c.microns), "X", clock);
    EXPECT_EQ(texts_reading(screen.graphics, c.text).size(), 1u) << c.microns;
  }
}

TEST(ContourLegend, FirstAndLastLevelInTheirBox) {
  PlotScreen screen;
  platform::Graphics& g = screen.graphics;
  const Plot& p = screen.plot;
  for (int y = p.y0 + 1; y < p.y1; y += 3) g.line(p.x0 + 1, y, p.x1 - 1, y);
  draw_contour_legend(p, 1e-7, 100);
  // The expected lines are built with the same number formatting, so the test does not depend on
  // that text.
  std::string first = " First = " + console::format_number(1e-7, console::kRight) + " /s ";
  std::string last = " Last  = " + console::format_number(100, console::kRight) + " /s ";
  for (auto [text, y] : {std::pair{std::string("    CONTOURS     "), 162}, std::pair{first, 170},
                         std::pair{last, 178}}) {
    auto found = texts_reading(g, text);
    ASSERT_EQ(found.size(), 1u) << text;
    EXPECT_EQ(found[0].left, 96);
    EXPECT_EQ(found[0].top, rnd(y * p.sy) - 4) << text;
  }
  // Inside the box only the texts are lit: a row between two of them is dark.
  int between = rnd(166 * p.sy);
  EXPECT_EQ(lit_in(g, {97, between, 256, between}), 0);
  EXPECT_GT(lit_in(g, {258, between, 300, between}) + lit_in(g, {258, between + 1, 300, between + 1}), 0);
}

}  // namespace
}  // namespace map
