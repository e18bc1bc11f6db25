#include "map/rate_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "map/shipped_data.h"
#include "map/temperature_contours.h"
#include "physics/rates.h"

namespace map {
namespace {

using testing::shipped;

// A line given by a formula for log10 of the rate against T/Tm.
class FormulaLine : public TemperatureLine {
 public:
  FormulaLine(const RateGrid& grid, std::function<double(double)> log_rate)
      : grid_(grid), log_rate_(std::move(log_rate)) {}
  PointRate at_node(int k) override { return at(node_temperature(grid_, k)); }
  PointRate at(double t) override {
    ++evaluations;
    return {std::pow(10.0, log_rate_(t)), static_cast<MechanismId>(t < 0.5 ? 6 : 8), std::nullopt};
  }
  int evaluations = 0;

 private:
  const RateGrid& grid_;
  std::function<double(double)> log_rate_;
};

RateGrid unit_grid() {
  RateGrid g;
  g.t_min = 0.1;
  g.t_max = 1;
  g.nodes = 31;
  return g;
}

RatePoint search(const RateGrid& g, FormulaLine& line, double rho) {
  NodeRates nodes;
  sample_nodes(g, line, nodes);
  return find_temperature(g, nodes, line, rho);
}

TEST(TemperatureSearch, FindsTheLowestCrossingAndTellsWhichSideOfTheRangeTheRestLies) {
  const RateGrid g = unit_grid();
  // Rising, then falling above T/Tm = 0.6 (as drag does), with a bump
  // between two nodes.
  auto hump = [](double t) { return 10 - 60 * (t - 0.6) * (t - 0.6); };
  struct Case {
    const char* what;
    std::function<double(double)> log_rate;
    double rho;
    RangeSide side;
    double t;  // the lowest crossing
  } cases[] = {
      {"monotone", [](double t) { return -20 + 20 * t; }, -8, RangeSide::inside, 0.6},
      {"hump: the rising crossing, not the falling one", hump, 4, RangeSide::inside, 0.6 - std::sqrt(0.1)},
      {"hump, met only while falling", hump, 9, RangeSide::inside, 0.6 - std::sqrt(1.0 / 60)},
      {"never reached: needs a hotter material", [](double t) { return -20 + 20 * t; }, 0.5, RangeSide::above, 0},
      {"exceeded everywhere: needs a colder one", [](double t) { return -20 + 20 * t; }, -19, RangeSide::below, 0},
      {"falling everywhere, met", [](double t) { return 5 - 10 * t; }, 0, RangeSide::inside, 0.5},
      {"on the lowest node exactly", [](double t) { return -20 + 20 * t; }, -18, RangeSide::inside, 0.1},
  };
  for (const Case& c : cases) {
    FormulaLine line(g, c.log_rate);
    RatePoint p = search(g, line, c.rho);
    EXPECT_EQ(p.side, c.side) << c.what;
    if (c.side == RangeSide::inside) {
      EXPECT_NEAR(p.t, c.t, kTemperatureTolerance) << c.what;
    }
    EXPECT_LT(line.evaluations, g.nodes + 40) << c.what;
  }
  // The sides are named for rates that rise with temperature: "above" is a
  // rate never reached, "below" one exceeded everywhere, whichever way the
  // line runs.
  FormulaLine falling(g, [](double t) { return 5 - 10 * t; });
  EXPECT_EQ(search(g, falling, 4.5).side, RangeSide::above);
  EXPECT_EQ(search(g, falling, -5.5).side, RangeSide::below);
}

// A shipped material prepared as the rate map prepares it.
struct Prepared {
  explicit Prepared(const std::string& name)
      : data(shipped(name)), map(physics::prepare_material(data)), g(make_rate_grid(data)) {
    map.rate_floor = g.rate_floor;
    nodes = prepare_nodes(g, map);
  }
  // The rates at (t, lambda).
  physics::RateResult at(double t, double lambda) {
    return physics::mechanism_rates(map, physics::prepare_temperature(map, t), lambda);
  }
  // The exact search at (lambda, rho); the node rates into `rates`.
  RatePoint find(double lambda, double rho, NodeRates& rates) {
    PhysicsTemperatureLine line(map, nodes, lambda);
    sample_nodes(g, line, rates);
    return find_temperature(g, rates, line, rho);
  }
  RatePoint find(double lambda, double rho) {
    NodeRates rates;
    return find(lambda, rho, rates);
  }

  material::MaterialDataSet data;
  physics::MapConstants map;
  RateGrid g;
  std::vector<physics::TemperatureConstants> nodes;
};

// The point (sigma, total rate at (T, sigma)) of the strain-rate/stress map
// lies in the field the stress/temperature map shows at (T, sigma), at T.
TEST(RateField, AgreesWithTheStressTemperatureMapAtItsOwnPoints) {
  struct Case {
    const char* material;
    double t, lambda;
  } cases[] = {
      {"COPPER", 0.3, -4.5},  {"COPPER", 0.5, -5.5}, {"COPPER", 0.7, -3.3}, {"COPPER", 0.9, -4.0},
      {"COPPER", 0.2, -2.3},  {"COPPER", 0.95, -5.9}, {"COPPER", 0.6, -2.8},
      {"NACL", 0.4, -3.5},    {"NACL", 0.7, -5.0},    {"NACL", 0.6, -4.0},  {"NACL", 0.85, -4.5},
  };
  for (const Case& c : cases) {
    Prepared m(c.material);
    physics::RateResult at = m.at(c.t, c.lambda);
    RatePoint p = m.find(c.lambda, std::log10(at.total));
    SCOPED_TRACE(std::string(c.material) + " t " + std::to_string(c.t) + " lambda " + std::to_string(c.lambda));
    ASSERT_EQ(p.side, RangeSide::inside);
    EXPECT_NEAR(p.t, c.t, kTemperatureTolerance);
    EXPECT_EQ(physics::mechanism_plot_label(p.mech), physics::mechanism_plot_label(at.dominant));
  }
}

// Where drag controls, the rate falls as the temperature rises, and a
// colder point of lattice glide gives the same rate: the search finds that
// one, the lowest.
TEST(RateField, TakesTheLowestCrossingWhereDragMakesTheRateFallWithTemperature) {
  Prepared m("NACL");
  for (auto [t, lambda] : {std::pair{0.9, -3.0}, std::pair{0.7, -2.2}}) {
    physics::RateResult at = m.at(t, lambda);
    ASSERT_EQ(at.dominant, physics::mech_phonon_drag);
    NodeRates rates;
    RatePoint p = m.find(lambda, std::log10(at.total), rates);
    ASSERT_EQ(p.side, RangeSide::inside);
    EXPECT_LT(p.t, t - 0.1);
    EXPECT_EQ(p.mech, physics::mech_lattice_glide);
    EXPECT_NEAR(std::log10(m.at(p.t, lambda).total), std::log10(at.total), 1e-3);
    // No lower node reaches the rate.
    for (int k = 0; node_temperature(m.g, k) < p.t - 1e-9; ++k)
      EXPECT_LT(rates.log_rate[static_cast<size_t>(k)], std::log10(at.total));
  }
}

// Along a contour the search finds the contour's own temperature, and the
// contour's rate is the rate of the equations there.
TEST(TemperatureContour, PassesThroughTheRateAtItsTemperature) {
  Prepared m("COPPER");
  for (double t : {0.4, 0.66, 0.9}) {
    std::vector<ContourPoint> contour = temperature_contour(m.g, m.map, t, 8);
    ASSERT_EQ(contour.size(), 9u);
    for (const ContourPoint& p : {contour[2], contour[5], contour[8]}) {
      EXPECT_DOUBLE_EQ(p.rho, std::log10(m.at(t, p.lambda).total));
      RatePoint found = m.find(p.lambda, p.rho);
      EXPECT_EQ(found.side, RangeSide::inside);
      EXPECT_NEAR(found.t, t, kTemperatureTolerance) << t << " " << p.lambda;
    }
  }
}

TEST(RateField, RatesBeyondTheHottestAndColdestNodeLieOutside) {
  Prepared m("COPPER");
  const RateGrid& g = m.g;
  RateField field = start_rate_field(g);
  while (field.columns <= g.steps) add_rate_column(field, m.map, m.nodes);
  int above = 0, below = 0, inside = 0;
  for (int i = 0; i <= g.steps; ++i) {
    const double lambda = column_stress(g, i);
    const double hottest = std::log10(physics::mechanism_rates(m.map, m.nodes.back(), lambda).total);
    for (int j = 0; j <= g.steps; ++j) {
      const RatePoint& p = field.at(i, j);
      above += p.side == RangeSide::above;
      below += p.side == RangeSide::below;
      inside += p.side == RangeSide::inside;
      // Copper's rate rises with temperature at these stresses.
      if (row_rate(g, j) > hottest) {
        EXPECT_EQ(p.side, RangeSide::above) << i << "," << j;
      }
      if (p.side == RangeSide::above) {
        EXPECT_GT(row_rate(g, j), field.edge_above[static_cast<size_t>(i)]);
      }
      if (p.side == RangeSide::below) {
        EXPECT_LT(row_rate(g, j), field.edge_below[static_cast<size_t>(i)]);
      }
    }
  }
  EXPECT_GT(above, 0);
  EXPECT_GT(inside, 0);
  EXPECT_EQ(above + below + inside, (g.steps + 1) * (g.steps + 1));
}

// The drawing's shortcut (temperatures interpolated between nodes of the
// same mechanism) gives the fields of the exact search, and temperatures
// close to its.
TEST(RateField, InterpolatedTemperaturesGiveTheSameFields) {
  for (const char* name : {"COPPER", "NACL"}) {
    Prepared m(name);
    RateField exact = start_rate_field(m.g, true), quick = start_rate_field(m.g, false);
    while (exact.columns <= m.g.steps) add_rate_column(exact, m.map, m.nodes);
    while (quick.columns <= m.g.steps) add_rate_column(quick, m.map, m.nodes);
    for (size_t k = 0; k < exact.points.size(); ++k) {
      ASSERT_EQ(exact.points[k].side, quick.points[k].side) << name << " " << k;
      EXPECT_EQ(exact.points[k].mech, quick.points[k].mech) << name << " " << k;
      EXPECT_NEAR(exact.points[k].t, quick.points[k].t, 2e-3) << name << " " << k;
    }
  }
}

TEST(RateGrid, EdgeCasesOfTheVariables) {
  material::MaterialDataSet base = shipped("COPPER");
  auto grid_with = [&](double r_low, double r_high, double tn1, double tnd, double tnn) {
    material::MaterialDataSet d = base;
    d.variables[material::v_kor_r_low] = r_low;
    d.variables[material::v_kor_r_high] = r_high;
    d.variables[material::v_kor_tn1] = tn1;
    d.variables[material::v_kor_tnd] = tnd;
    d.variables[material::v_kor_tnn] = tnn;
    return make_rate_grid(d);
  };
  // Contours: KorTn1 - k KorTnD, stopping at the first not above 0 K.
  EXPECT_EQ(grid_with(1e-9, 1e-4, 1356, 100, 10).contour_kelvin.size(), 10u);
  EXPECT_EQ(grid_with(1e-9, 1e-4, 1356, 100, 1).contour_kelvin, std::vector<double>{1356});
  EXPECT_EQ(grid_with(1e-9, 1e-4, 350, 100, 10).contour_kelvin, (std::vector<double>{350, 250, 150, 50}));
  EXPECT_EQ(grid_with(1e-9, 1e-4, 1356, 100, 0).contour_kelvin.size(), 0u);
  EXPECT_EQ(grid_with(1e-9, 1e-4, 1356, 0, 1e9).contour_kelvin.size(), 20u);
  // Above the range (T+ = Tm) a contour is left out; the others stay.
  EXPECT_EQ(grid_with(1e-9, 1e-4, 2000, 500, 3).contour_kelvin, std::vector<double>{1000});
  // Rate limits: in either order; equal ones span a decade; not positive:
  // no axis (the run reports error 207).
  RateGrid swapped = grid_with(1e-4, 1e-9, 1356, 100, 10);
  EXPECT_DOUBLE_EQ(swapped.rho_min, -9);
  EXPECT_DOUBLE_EQ(swapped.rho_max, -4);
  RateGrid equal = grid_with(1e-6, 1e-6, 1356, 100, 10);
  EXPECT_DOUBLE_EQ(equal.rho_min, -6);
  EXPECT_DOUBLE_EQ(equal.rho_max, -5);
  EXPECT_TRUE(std::isnan(grid_with(0, 1e-4, 1356, 100, 10).rho_min));
  EXPECT_TRUE(std::isnan(grid_with(1e-9, -1, 1356, 100, 10).rho_max));
}

}  // namespace
}  // namespace map
