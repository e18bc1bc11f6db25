// The two contour methods must give the same map: the same field
// boundaries in every column and contours within a stress step of each
// other, for every shipped material and the test materials.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "map/map_run.h"
#include "map/shipped_data.h"
#include "map/test_support.h"
#include "physics/test_materials.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace map {
namespace {

using testing::field_at;
using testing::near_boundary;
using material::MaterialDataSet;

struct NamedMap {
  std::string name;
  MaterialDataSet data;
};

// Every material of the shipped parameter file, as a fast run reads it,
// and the physics tests' copper.
std::vector<NamedMap> all_maps() {
  std::vector<NamedMap> maps;
  for (const std::string& name : testing::shipped_names()) maps.push_back({name, testing::shipped(name)});
  maps.push_back({"test copper", physics::samples::copper()});
  return maps;
}

struct MapDrawn {
  testing::PlotScreen screen;
  MapRunResult result;
};

void run(MapDrawn& r, const MaterialDataSet& data, ContourMethod method) {
  physics::MapConstants physics = physics::prepare_material(data);
  platform::ScriptedKeyboard keyboard("");
  platform::FixedClock clock{platform::DateTime{1991, 12, 5, 4, 12, 0, 0}};
  r.result = run_map(data, physics, {true, method, "MAP"}, {r.screen.plot, keyboard, clock, nullptr});
}

std::string describe(const BoundaryTable& t) {
  std::ostringstream out;
  for (int k = 1; k <= t.count; ++k)
    out << " " << int(t.record[k].lo_mech) << "|" << int(t.record[k].hi_mech) << "@" << t.record[k].mid_stress;
  return out.str();
}

// Records k and k + 1 that change from A to B and straight back to A
// within half a stress step. A wider band of B is a real field.
int mirrored_pairs(const BoundaryTable& t, double step) {
  int pairs = 0;
  for (int k = 1; k < t.count; ++k)
    if (t.record[k].lo_mech == t.record[k + 1].hi_mech && t.record[k].hi_mech == t.record[k + 1].lo_mech &&
        t.record[k + 1].mid_stress - t.record[k].mid_stress < step / 2)
      ++pairs;
  return pairs;
}

// The height in pixels of all thick dashed lines: false boundaries between
// columns show as many short vertical ones.
int boundary_line_height(const platform::Graphics& g) {
  int height = 0;
  for (const auto& l : testing::lines(g))
    if (l.style == platform::LineStyle::dashed && l.width == platform::kThickWidth) height += std::abs(l.y2 - l.y1);
  return height;
}

// Where the rate of column t first rises through `level` on the axis,
// from rates ten to a step interpolated in log(rate); NaN if nowhere.
double true_crossing(physics::MapConstants& physics, const MapGrid& g, double t, double level) {
  const physics::TemperatureConstants column = physics::prepare_temperature(physics, t);
  PhysicsColumn rates(physics, column);
  const int points = 10 * g.steps;
  double l0 = g.lambda_min, r0 = rates.at(l0).rate;
  for (int i = 1; i <= points; ++i) {
    const double l = g.lambda_min + (g.lambda_max - g.lambda_min) * i / points;
    const double r = rates.at(l).rate;
    if (r0 < level && r >= level)
      return l0 + (l - l0) * (std::log(level) - std::log(r0)) / (std::log(r) - std::log(r0));
    l0 = l;
    r0 = r;
  }
  return NAN;
}

TEST(ContourMethods, GiveTheSameFieldsAndBoundaryLinesWithoutMirroredPairs) {
  for (const NamedMap& m : all_maps()) {
    SCOPED_TRACE(m.name);
    MapDrawn scan, track;
    run(scan, m.data, ContourMethod::scan);
    run(track, m.data, ContourMethod::track);
    const MapGrid g = make_grid(m.data);
    ASSERT_EQ(scan.result.columns, track.result.columns);
    for (int j = 0; j < scan.result.columns; ++j) {
      const BoundaryTable& s = scan.result.boundaries[j];
      const BoundaryTable& t = track.result.boundaries[j];
      EXPECT_EQ(mirrored_pairs(s, g.lambda_step), 0) << "scan, column " << j << ":" << describe(s);
      EXPECT_EQ(mirrored_pairs(t, g.lambda_step), 0) << "track, column " << j << ":" << describe(t);
      // Each boundary lies within a quarter step of the change of field in
      // both builds, so at every half-step row both show the same field
      // unless a boundary is near. A field thinner than half a step may
      // show in one build and not the other: it is seen only where a
      // sample or a probe happens to land in it.
      bool same = true;
      for (int row = 1; row <= 2 * g.steps; ++row) {
        const double lambda = g.lambda_min + 0.5 * g.lambda_step * (row - 0.5);
        if (field_at(s, lambda) != field_at(t, lambda) && !near_boundary(s, lambda, g.lambda_step / 2) &&
            !near_boundary(t, lambda, g.lambda_step / 2))
          same = false;
      }
      EXPECT_TRUE(same) << "column " << j << "\n scan: " << describe(s) << "\n track:" << describe(t);
    }
    // False boundaries once made the tracked map's lines several times as
    // tall; thin fields seen by one build alone add a little.
    const int scan_height = boundary_line_height(scan.screen.graphics);
    EXPECT_NEAR(boundary_line_height(track.screen.graphics), scan_height, 0.2 * scan_height + 20);
  }
}

// Tracked contours lie within a stress step of where the rate really
// reaches their level. Contours whose crossing lies below the first step
// (drawn on the bottom edge) or off the axis are left out.
TEST(ContourMethods, TrackedContoursLieWithinAStepOfTheirTrueCrossing) {
  for (const NamedMap& m : all_maps()) {
    SCOPED_TRACE(m.name);
    MapDrawn track;
    run(track, m.data, ContourMethod::track);
    const MapGrid g = make_grid(m.data);
    physics::MapConstants physics = physics::prepare_material(m.data);
    physics.rate_floor = g.rate_floor;
    for (int j = 1; j < track.result.columns; ++j) {
      for (int i = 1; i <= g.contours; ++i) {
        const double crossing = true_crossing(physics, g, column_temperature(g, j), g.level[i]);
        const double truth = (crossing - g.lambda_min) / g.lambda_step;  // in steps from the bottom
        if (!(truth >= 1 && truth < g.steps)) continue;
        EXPECT_NEAR(track.result.marks[j][i] * g.steps, truth, 1.0) << "column " << j << " contour " << i;
      }
    }
  }
}

}  // namespace
}  // namespace map
