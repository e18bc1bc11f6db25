/*
 * Tests make_grid on copper's default map-control variables: the step counts, axis ends and steps,
 * contour levels and tolerance it derives; where the elastic floor rate lies; how out-of-range
 * counts are rounded and clamped; and where column_x and stress_y put temperatures and stresses in
 * a plot area.
 */
#include "map/grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "map/plot.h"
#include "material/data_set.h"

namespace map {
namespace {

using namespace material;

// Copper's map-control variables at their defaults.
MaterialDataSet defaults() {
  MaterialDataSet data;
  data.variables = {0, 40, 100, 1e-6, 0.01, 0, 1, 1e-7, 10, 10, 1e-9, 1e-4, 1356, 100, 10};
  return data;
}

TEST(MapGrid, StepsAxesAndContourLevelsOfTheDataSet) {
  MapGrid g = make_grid(defaults());
  EXPECT_EQ(g.steps, 40);
  // With 40 steps across T/Tm 0..1 each column is 1/40 = 0.025, so column 40 lands on 1.0.
  EXPECT_DOUBLE_EQ(g.t_step, 0.025);
  EXPECT_NEAR(g.lambda_min, -6, 1e-9);
  EXPECT_NEAR(g.lambda_max, -2, 1e-9);
  // The stress axis spans -6..-2, four decades over 40 steps: 4/40 = 0.1.
  EXPECT_NEAR(g.lambda_step, 0.1, 1e-9);
  EXPECT_EQ(g.contours, 10);
  // The first contour is 1e-7 with factor 10, so level[0] is 1e-7/10 and level[10] is 1e-7 * 10^9
  // = 100.
  EXPECT_NEAR(g.level[0], 1e-8, 1e-20);
  EXPECT_NEAR(g.level[1], 1e-7, 1e-19);
  EXPECT_NEAR(g.level[10], 100, 1e-9);
  EXPECT_DOUBLE_EQ(g.tolerance, std::sqrt(10.0));
  EXPECT_DOUBLE_EQ(column_temperature(g, 40), 1.0);
}

// The floor is 1e-20 unless level[0] lies below it; in the second case 1e-16/1e5 = 1e-21 becomes
// the floor exactly.
TEST(MapGrid, TheFloorRateLiesBelowTheLowestLevel) {
  struct Case {
    double first, factor;
    double floor;
  } cases[] = {
      {1e-7, 10, 1e-20},
      {1e-16, 1e5, 1e-16 / 1e5},  // a level below 1e-20 takes the floor down with it
  };
  for (const Case& c : cases) {
    MaterialDataSet data = defaults();
    data.variables[v_kor_cn1] = c.first;
    data.variables[v_kor_cn_factor] = c.factor;
    EXPECT_EQ(make_grid(data).rate_floor, c.floor) << c.first;
  }
}

// 99.6 rounds to 100 and 2.4 to 2; 0 steps is raised to 1; 25 contours is cut to 20; negative
// counts give 1 step and 0 contours.
TEST(MapGrid, CountsAreRoundedAndKeptInsideTheTables) {
  struct Case {
    double kor_stn, kor_cnn;
    int steps, contours;
  } cases[] = {
      {99.6, 2.4, 100, 2},
      {0, 25, 1, 20},
      {-5, -3, 1, 0},
  };
  for (const Case& c : cases) {
    MaterialDataSet data = defaults();
    data.variables[v_kor_stn] = c.kor_stn;
    data.variables[v_kor_cnn] = c.kor_cnn;
    MapGrid g = make_grid(data);
    EXPECT_EQ(g.steps, c.steps) << c.kor_stn;
    EXPECT_EQ(g.contours, c.contours) << c.kor_cnn;
  }
}

TEST(MapGrid, PositionsInThePlotArea) {
  MapGrid g = make_grid(defaults());
  EXPECT_EQ(column_x(g, 0.0, 500), 0);
  EXPECT_EQ(column_x(g, 0.5, 500), 250);
  EXPECT_EQ(column_x(g, 1.0, 500), 500);
  EXPECT_EQ(stress_y(g, g.lambda_min, 433), 433) << "y grows downwards";
  EXPECT_EQ(stress_y(g, g.lambda_max, 433), 0);
  // Lambda -3 is one of four decades down from the top, -2, so y = 433 * 0.25, rounded.
  EXPECT_EQ(stress_y(g, -3, 433), rnd(433 * 0.25));
}

}  // namespace
}  // namespace map
