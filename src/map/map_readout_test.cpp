#include "map/map_readout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "map/grid.h"
#include "map/map_csv.h"
#include "map/rate_field.h"
#include "map/rate_grid.h"
#include "map/shipped_data.h"
#include "physics/rates.h"

namespace map {
namespace {

using testing::shipped;

// A point's distance to the nearest boundary of the figure, in parts of the
// plot's width and height.
double boundary_distance(const MapFigure& figure, PlanePoint p) {
  const double sx = 1 / (figure.x_max - figure.x_min), sy = 1 / (figure.y_max - figure.y_min);
  double best = INFINITY;
  for (const FieldBoundary& b : figure.boundaries)
    for (size_t k = 1; k < b.points.size(); ++k) {
      const double ax = b.points[k - 1].x * sx, ay = b.points[k - 1].y * sy;
      const double dx = b.points[k].x * sx - ax, dy = b.points[k].y * sy - ay;
      const double px = p.x * sx, py = p.y * sy, length = dx * dx + dy * dy;
      const double s = length > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0) : 0;
      best = std::min(best, std::hypot(ax + s * dx - px, ay + s * dy - py));
    }
  return best;
}

// The truth at a point: log10 of the eight rates and then of the total,
// or T/Tm on the strain-rate map; nothing outside its range.
struct Truth {
  bool inside = true;
  std::array<double, 9> values{};
};

Truth truth_at(const MapFigure& figure, const material::MaterialDataSet& data, physics::MapConstants& physics,
               PlanePoint p) {
  Truth out;
  physics::RateResult r;
  if (figure.rate_map) {
    const RateGrid grid = make_rate_grid(data);
    const std::vector<physics::TemperatureConstants> nodes = prepare_nodes(grid, physics);
    PhysicsTemperatureLine line(physics, nodes, p.x);
    NodeRates node_rates;
    sample_nodes(grid, line, node_rates);
    const RatePoint found = find_temperature(grid, node_rates, line, p.y, true);
    out.inside = found.side == RangeSide::inside;
    if (!out.inside) return out;
    r = physics::mechanism_rates(physics, physics::prepare_temperature(physics, found.t), p.x);
    out.values[8] = found.t;
  } else {
    r = physics::mechanism_rates(physics, physics::prepare_temperature(physics, p.x), p.y);
    out.values[8] = std::log10(r.total);
  }
  for (size_t k = 0; k < kRateMechanisms.size(); ++k) out.values[k] = std::log10(r.rates[kRateMechanisms[k]]);
  return out;
}

// A shipped material's map and its page's numbers, read as the page reads them.
struct PageUnderTest {
  PageUnderTest(const std::string& name, bool rate_map)
      : name(name), rate_map(rate_map), data(shipped(name)), physics(physics::prepare_material(data)),
        figure(rate_map ? rate_map_figure(data, physics) : stress_map_figure(data, physics)),
        readout(map_readout(figure, data, physics)) {
    physics.rate_floor = rate_map ? make_rate_grid(data).rate_floor : make_grid(data).rate_floor;
    for (size_t q = 0; q < readout.grid.quantities.size(); ++q) readers.emplace_back(readout.grid, q);
  }

  // Checks every quantity at p against the physics, unless marked
  // approximate; false where p is outside the map's range.
  bool check(PlanePoint p, int& approximate) {
    const Truth truth = truth_at(figure, data, physics, p);
    const std::string where =
        name + (rate_map ? " rate map" : " stress map") + " at " + std::to_string(p.x) + ", " + std::to_string(p.y);
    EXPECT_EQ(readers[8].at(p.x, p.y).value.has_value(), truth.inside) << where;
    if (!truth.inside) return false;
    const bool t_approximate = rate_map && readers[8].at(p.x, p.y).approximate;
    for (size_t q = 0; q < readers.size(); ++q) {
      const ReadoutReader::Reading r = readers[q].at(p.x, p.y);
      if (r.approximate || t_approximate) {
        ++approximate;
        continue;
      }
      const bool temperature = rate_map && q == 8;
      const double expected = temperature ? truth.values[q] : std::max(truth.values[q], readout.log_floor);
      EXPECT_NEAR(*r.value, expected, temperature ? 2e-4 : 0.01)
          << where << ", " << readout.grid.quantities[q].rule.name;
    }
    return true;
  }

  std::string name;
  bool rate_map;
  material::MaterialDataSet data;
  physics::MapConstants physics;
  MapFigure figure;
  MapReadout readout;
  std::vector<ReadoutReader> readers;
};

// Shipped materials of every kind of class (fcc, bcc, hcp, covalent, ice),
// both maps: at random points away from the boundaries (1 mm of the
// default figure's plot, a little over two line widths), the page reads
// every rate, the total and the temperature as the physics gives them, or
// marks them approximate, which only a few are.
TEST(MapReadout, TheGridGivesThePhysicsAwayFromBoundaries) {
  for (const std::string name : {"COPPER", "NICKEL", "TUNGSTEN", "MAGNESIUM", "SILICON", "ICE"})
    for (bool rate_map : {false, true}) {
      PageUnderTest page(name, rate_map);
      ASSERT_NEAR(page.readout.log_floor, std::log10(page.physics.rate_floor), 1e-12);
      const MapFigure& figure = page.figure;
      std::mt19937 rng(11);
      std::uniform_real_distribution<double> u(0, 1);
      int checked = 0, approximate = 0;
      while (checked < (rate_map ? 40 : 150)) {
        const PlanePoint p{figure.x_min + (figure.x_max - figure.x_min) * u(rng),
                           figure.y_min + (figure.y_max - figure.y_min) * u(rng)};
        if (boundary_distance(figure, p) < 1.0 / 126) continue;
        if (page.check(p, approximate)) ++checked;
      }
      EXPECT_LT(approximate, checked * 9 / 10) << name << (rate_map ? " rate map" : " stress map");
    }
}

// Near 0 K on the strain-rate map a rate climbs so steeply with the
// temperature that the search's tolerance moves it by more than the page
// may be off: there the page says its numbers are approximate.
TEST(MapReadout, WhereTheSearchLeavesARateLooseItIsMarked) {
  PageUnderTest page("MAGNESIUM", true);
  int approximate = 0;
  for (const PlanePoint p : {PlanePoint{-2.340277, -6.103861}, PlanePoint{-2.338851, -6.598011}})
    EXPECT_TRUE(page.check(p, approximate));
}

}  // namespace
}  // namespace map
