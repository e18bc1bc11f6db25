#include "map/contours.h"

#include <gtest/gtest.h>

#include <cmath>

#include "map/laid_out_column.h"
#include "map/test_support.h"

namespace map {
namespace {

using testing::LaidOutColumn;
using testing::test_grid;

constexpr MechanismId kA = 6, kB = 8;

double fraction(double lambda) { return (lambda + 6) / 4; }  // of the axis -6..-2

// Scanning ten steps of 0.4 over -6..-2 (step middles -5.8 .. -2.2) for the
// levels 0.1, 1 and 10 (tolerance sqrt(10)).
TEST(LocateContours, PlacesEachContourInItsBandOrBetweenTheStepsItFallsBetween) {
  struct Case {
    const char* what;
    double decades_per_unit, unit_rate_at;  // the column's rates
    int contour;
    double mark, stress;
  } cases[] = {
      // 2.4 decades per step: levels 1 and 10 fall between the steps at
      // -3.8 and -4.2, where interpolating log(rate) finds them exactly
      // (at -4.1 and -3.9333); level 0.1 lies in the band of -4.2 (rate
      // 0.251), nudged down by 0.3 * 0.1 * (0.1 / 0.251) / sqrt(10).
      {"between steps", 6, -4.1, 2, fraction(-4.1), -4.2},
      {"between steps", 6, -4.1, 3, fraction(-4 - 0.1 + 1.0 / 6), -4.2},
      {"band, rate above the level", 6, -4.1, 1, 0.45 - 0.03 * (0.1 / std::pow(10, -0.6)) / std::sqrt(10),
       -4.2},
      // 0.4 decades per step: level 1 has both -3.8 and -4.2 in its band;
      // the lower one places it, nudged up since its rate is below 1.
      {"band, rate below the level", 1, -4, 2, 0.45 + 0.03 * std::pow(10, 0.2) / std::sqrt(10), -4.2},
  };
  for (const Case& c : cases) {
    MapState state = start_map(test_grid(10, 3));
    LaidOutColumn column({}, kA);
    column.rates(c.decades_per_unit, c.unit_rate_at);
    locate_contours(state, column, nullptr);
    EXPECT_NEAR(state.marks[c.contour], c.mark, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(state.samples[c.contour].stress, c.stress) << c.what;
    EXPECT_EQ(column.evaluated.size(), 12u) << "the two ends and every step, once";
  }
}

TEST(LocateContours, SamplesCarryTheMechanismOfTheirStepAndTheAxisEnds) {
  MapState state = start_map(test_grid(10, 3));
  LaidOutColumn column({{-4, kA}}, kB);
  column.rates(6, -4.1);
  locate_contours(state, column, nullptr);
  const ColumnSamples& s = state.samples;
  EXPECT_EQ(s[0].stress, -6);
  EXPECT_EQ(s[0].mech, kA);
  EXPECT_EQ(s[4].stress, -2);
  EXPECT_EQ(s[4].mech, kB);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(s[i].mech, kA) << "placed in the step at -4.2";
  // The scan leaves rates and visibility as they were.
  for (const ColumnSample& sample : s) {
    EXPECT_EQ(sample.rate, 1e-20);
    EXPECT_FALSE(sample.visible);
  }
}

// A column whose rates reach 1/s at lambda = -4 and rise by two decades per
// unit: the contours of 0.1, 1 and 10 cross at -4.5, -4 and -3.5.
LaidOutColumn two_decades_per_unit(double shift = 0) {
  LaidOutColumn column({{-4 - shift, kA}}, kB);
  column.rates(2, -4 - shift);
  return column;
}

void expect_on_levels(const MapState& state, const char* what) {
  for (int k = 1; k <= state.grid.contours; ++k) {
    const ColumnSample& s = state.samples[k];
    EXPECT_LT(std::abs(std::log10(s.rate / state.grid.level[k])), 0.5) << what << " contour " << k;
    EXPECT_TRUE(s.converged) << what << " contour " << k;
    EXPECT_TRUE(s.visible) << what << " contour " << k;
    EXPECT_DOUBLE_EQ(state.marks[k], fraction(s.stress)) << what << " contour " << k;
  }
}

TEST(TrackContours, ZeroKelvinColumnThenSearchFromTheTopThenFollowTheContours) {
  MapState state = start_map(test_grid(10, 3));  // T/Tm from 0

  LaidOutColumn zero({}, kB);
  zero.zero_kelvin_flow_stress(-2.3);
  track_contours(state, zero, 0, 0.0);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(state.samples[k].stress, -2.3);
    EXPECT_EQ(state.samples[k].rate, state.grid.level[k]);
    EXPECT_EQ(state.samples[k].mech, kB) << "the mechanism at the middle of the axis";
    EXPECT_DOUBLE_EQ(state.marks[k], fraction(-2.3));
  }
  EXPECT_EQ(zero.evaluated.size(), 3u) << "top, bottom and middle";

  // Column 1 searches every contour afresh from the top down.
  LaidOutColumn first = two_decades_per_unit();
  track_contours(state, first, 1, 0.1);
  expect_on_levels(state, "first column");
  EXPECT_NEAR(state.samples[1].stress, -4.5, 0.25);
  EXPECT_NEAR(state.samples[2].stress, -4.0, 0.25);
  EXPECT_NEAR(state.samples[3].stress, -3.5, 0.25);

  // Later columns follow each contour from where it was.
  for (int j = 2; j <= 5; ++j) {
    LaidOutColumn next = two_decades_per_unit(0.15 * (j - 1));
    track_contours(state, next, j, 0.1 * j);
    expect_on_levels(state, "tracked column");
    // Top, bottom, each contour where it was, a search of one or two
    // evaluations per contour that moved out of its band, and at most one
    // more to settle it (interpolating log(rate) is exact on a power law).
    EXPECT_LE(next.evaluated.size(), 2u + 3 * 4) << "column " << j;
  }
}

TEST(TrackContours, ContoursSettleOnTheirCrossingWhereTheRateIsProportionalToTheStress) {
  // One decade of rate per decade of stress: the tolerance factor sqrt(10)
  // alone would allow half a decade of stress, more than a step (0.4).
  MapGrid grid = test_grid(10, 3);
  grid.t_min = 0.5;
  MapState state = start_map(grid);
  for (int j = 0; j <= 3; ++j) {
    const double one_per_second_at = -4 - 0.3 * j;
    LaidOutColumn column({{one_per_second_at + 0.05, kA}}, kB);
    column.rates(1, one_per_second_at);
    track_contours(state, column, j, 0.5 + 0.1 * j);
    for (int k = 1; k <= 3; ++k) {
      const double crossing = one_per_second_at + std::log10(state.grid.level[k]);
      EXPECT_NEAR(state.samples[k].stress, crossing, 0.1 * grid.lambda_step) << "column " << j << " contour " << k;
      EXPECT_EQ(state.samples[k].mech, column.mech_at(state.samples[k].stress)) << "the mechanism at its point";
      EXPECT_DOUBLE_EQ(state.marks[k], fraction(state.samples[k].stress));
    }
  }
}

TEST(TrackContours, AContourThatLeftTheAxisComesBackWhenItsLevelIsOnTheAxisAgain) {
  MapState state = start_map(test_grid(10, 3));
  for (int k = 1; k <= 3; ++k) {
    state.samples[k].stress = -4.5 + 0.5 * (k - 1);
    state.marks[k] = fraction(state.samples[k].stress);
  }
  state.samples[3].stress = -1.4;  // its search went off the top
  state.marks[3] = 1;
  LaidOutColumn column({}, kA);
  column.rates(2, -4);  // levels 0.1, 1, 10 cross at -4.5, -4, -3.5
  track_contours(state, column, 3, 0.3);
  EXPECT_TRUE(state.samples[3].visible);
  EXPECT_NEAR(state.samples[3].stress, -3.5, 0.1 * state.grid.lambda_step);
  EXPECT_DOUBLE_EQ(state.marks[3], fraction(state.samples[3].stress));
}

TEST(TrackContours, AContourBeyondAnEndOfTheAxisSitsOnThatEnd) {
  struct Case {
    double unit_rate_at;
    double stress;
  } cases[] = {
      {-7, -6},  // every level below the bottom's rate (100/s)
      {-1, -2},  // every level above the top's rate (0.01/s)
  };
  for (const Case& c : cases) {
    MapState state = start_map(test_grid(10, 3));
    for (int k = 1; k <= 3; ++k) state.samples[k].stress = -4.5 + 0.5 * (k - 1);
    LaidOutColumn column({}, kA);
    column.rates(2, c.unit_rate_at);
    track_contours(state, column, 3, 0.3);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(state.samples[k].stress, c.stress);
      EXPECT_EQ(state.marks[k], fraction(c.stress));
    }
  }
}

TEST(TrackContours, ASearchThatCannotReachItsLevelStopsAfterThirteenEvaluations) {
  MapGrid grid = test_grid(10, 1, 1e10);  // a level far above every rate
  grid.t_min = 0.5;
  MapState state = start_map(grid);
  LaidOutColumn column({}, kA);
  column.rates(1, -4);
  track_contours(state, column, 0, 0.5);
  EXPECT_EQ(column.evaluated.size(), 3u + 13);
  EXPECT_FALSE(state.samples[1].converged);
  EXPECT_EQ(state.samples[1].stress, column.evaluated.back()) << "the last point evaluated";
}

TEST(IntervalStep, InterpolatesTheRatesInsideTheContourRangeAndHalvesOutsideIt) {
  MapGrid grid = test_grid(10, 3);  // levels 0.1 .. 10
  struct Case {
    double r0, r;
    double expected;
  } cases[] = {
      {0.5, 5, -5 + 0.5 / 4.5},  // linear in the rate
      {5, 0.5, -5 + 4.0 / 4.5},
      {0.05, 5, -4.5},  // r0 below the first level
      {0.5, 10, -4.5},  // r on the last level is not inside
  };
  for (const Case& c : cases)
    EXPECT_NEAR(interval_step(grid, 1, -5, c.r0, -4, c.r), c.expected, 1e-12) << c.r0 << " " << c.r;
}

TEST(DrawContourSegments, LeavesTheInformationBoxFreeAndPutsLowMarksOnTheBottomEdge) {
  testing::PlotScreen screen;
  const Plot& plot = screen.plot;  // plot area 500 x 433 at (80, 24)
  screen.graphics.set_viewport(plot.x0, plot.y0, plot.x1, plot.y1, true);
  MapState state = start_map(test_grid(10, 4));
  state.previous_marks = {0, 0.2, 0.5, 0.95, 0.9};
  state.marks = {0, 0.05, 0.95, 0.5, 0.92};
  draw_contour_segments(state, plot, 400, 350);  // 400 >= 3/4 of 500

  auto lines = testing::lines(screen.graphics);
  ASSERT_EQ(lines.size(), 2u) << "contours 2 and 4 end in the top right quarter";
  EXPECT_EQ(lines[0].x1, 480);
  EXPECT_EQ(lines[0].y1, 24 + 433) << "a mark below one step is the bottom edge";
  EXPECT_EQ(lines[0].y2, 24 + rnd(433 * 0.8));
  EXPECT_EQ(state.marks[1], 0);
  EXPECT_EQ(lines[1].y1, 24 + rnd(433 * 0.5)) << "contour 3 leaves the quarter";
  EXPECT_EQ(lines[1].y2, 24 + rnd(433 * 0.05));
}

}  // namespace
}  // namespace map
