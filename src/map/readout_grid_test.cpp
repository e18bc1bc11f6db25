/*
 * Checks build_readout_grid against quantities given as plain functions of the point, reading each
 * back with ReadoutReader. The main test reads 5000 seeded points per case. Each reading not
 * marked approximate must match the function within 0.01 and have a value exactly where the
 * function has one, and fewer than one reading in twenty may be marked. The other tests check the
 * structure: a plane needs no halving, a jump is halved only near its line, missing values leave
 * kNoValue nodes, and a loose truth gets its cells marked.
 */
#include "map/readout_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace map {
namespace {

// A quantity given by a function of the point; nothing where it says so.
// Known only to within `spread`, where that is given.
class FunctionSampler final : public ReadoutSampler {
 public:
  explicit FunctionSampler(std::function<std::optional<double>(double, double)> f,
                           std::function<double(double, double)> spread = nullptr)
      : f_(std::move(f)), spread_(std::move(spread)) {}
  // Writes only the first slot of each span: out only when the function gives a value, and spread
  // only when a spread function was given, so otherwise the spread stays as the builder passed it.
  bool values(double x, double y, std::span<double> out, std::span<double> spread) override {
    ++calls;
    const std::optional<double> v = f_(x, y);
    if (v) out[0] = *v;
    if (spread_) spread[0] = spread_(x, y);
    return v.has_value();
  }
  // Counts every point the builder asks for, so a test can check that no point is asked twice.
  long calls = 0;

 private:
  std::function<std::optional<double>(double, double)> f_;
  std::function<double(double, double)> spread_;
};

const PlaneGrid kCells{8, 6, 0, 1, -3, 0};
constexpr int kDepth = 4;
constexpr double kTolerance = 0.006;

struct Case {
  const char* what;
  std::function<std::optional<double>(double, double)> f;
  double lowest = -INFINITY;
  double kept_below = 0;
};

// In the floor case, (0, -3) gives -24, far below -5, and reads back as -5; values from -5 down to
// -7 are kept as they are.
const Case kCases[] = {
    {"a plane", [](double x, double y) { return 3 * x - 2 * y + 1; }},
    {"a curved, steep surface", [](double x, double y) { return 20 * x * x * x - 2 / (x + 0.2) + 5 * std::exp(y); }},
    {"a jump across a slanted line", [](double x, double y) { return (y > -2.2 + 0.9 * x ? 1.5 : 0.0) + x + y; }},
    {"a floor, the values below it kept", [](double x, double y) { return 30 * x + 4 * y - 12; }, -5, 2},
    {"nothing beyond a curve", [](double x, double y) -> std::optional<double> {
       if (y > -1 - x * x) return std::nullopt;
       return 2 * x + y;
     }},
};

ReadoutGrid build(const Case& c, FunctionSampler& sampler) {
  return build_readout_grid(kCells, kDepth, {{"q", kTolerance, c.lowest, c.kept_below}}, sampler);
}

TEST(ReadoutGrid, EveryReadingIsWithinTheToleranceOrMarkedApproximate) {
  for (const Case& c : kCases) {
    FunctionSampler sampler(c.f);
    const ReadoutGrid grid = build(c, sampler);
    const ReadoutReader reader(grid, 0);
    // A fixed seed, so a failure repeats at the same points.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    int approximate = 0;
    for (int k = 0; k < 5000; ++k) {
      const double x = u(rng), y = -3 + 3 * u(rng);
      const std::optional<double> truth = c.f(x, y);
      const ReadoutReader::Reading r = reader.at(x, y);
      if (r.approximate) {
        ++approximate;
        continue;
      }
      ASSERT_EQ(r.value.has_value(), truth.has_value()) << c.what << " at " << x << ", " << y;
      if (truth) {
        // The page never shows a value below the floor, so the truth is raised to `lowest` before
        // comparing.
        EXPECT_NEAR(*r.value, std::max(*truth, c.lowest), 0.01) << c.what << " at " << x << ", " << y;
      }
    }
    // The marked cells are the finest, along lines: a small part of the plane.
    EXPECT_LT(approximate, 5000 / 20) << c.what;
  }
}

TEST(ReadoutGrid, APlaneIsKeptInItsCellsAndItsNodesAskedOnce) {
  FunctionSampler sampler(kCases[0].f);
  const ReadoutGrid grid = build(kCases[0], sampler);
  const ReadoutQuantity& q = grid.quantities[0];
  EXPECT_EQ(q.splits, std::string(kCells.nx * kCells.ny, kKept));
  // With no halving, every grid node is named once. The 21 points sit on quarter steps of a cell,
  // so together with the corners they form a lattice of 4·nx+1 by 4·ny+1 points, and neighbouring
  // cells share its edges.
  EXPECT_EQ(q.codes.size(), size_t((kCells.nx + 1) * (kCells.ny + 1)));
  // The corners and the 21 checked points of each cell, each point once.
  EXPECT_EQ(sampler.calls, (4 * kCells.nx + 1) * (4 * kCells.ny + 1));
}

TEST(ReadoutGrid, CellsAreHalvedOnlyNearAJump) {
  FunctionSampler sampler(kCases[2].f);
  const ReadoutGrid grid = build(kCases[2], sampler);
  const ReadoutReader reader(grid, 0);
  // Far from the line the cells are whole; at it, the finest are marked.
  const std::string& marks = grid.quantities[0].splits;
  EXPECT_EQ(marks.front(), kKept);  // the lower left cell, below the line
  EXPECT_NE(marks.find(kRough), std::string::npos);
  // (0.5, -1.75) lies exactly on the line y = -2.2 + 0.9x, so the reading must come from a marked
  // cell or have no value.
  EXPECT_TRUE(reader.at(0.5, -2.2 + 0.45).approximate || !reader.at(0.5, -2.2 + 0.45).value);
  EXPECT_FALSE(reader.at(0.5, -0.5).approximate);
}

TEST(ReadoutGrid, NodesWithoutValuesAreLeftOutOfTheirCells) {
  FunctionSampler sampler(kCases[4].f);
  const ReadoutGrid grid = build(kCases[4], sampler);
  const ReadoutReader reader(grid, 0);
  EXPECT_NE(std::find(grid.quantities[0].codes.begin(), grid.quantities[0].codes.end(), kNoValue),
            grid.quantities[0].codes.end());
  // At x = 0.9 the curve is at y = -1.81, and -0.1 lies above it, where the function has nothing.
  EXPECT_FALSE(reader.at(0.9, -0.1).value);
  ASSERT_TRUE(reader.at(0.1, -2.5).value);
  // Below the curve, which is at -1.01 here, the value is 2·0.1 - 2.5 = -2.3.
  EXPECT_NEAR(*reader.at(0.1, -2.5).value, 0.2 - 2.5, 0.01);
}

TEST(ReadoutGrid, WhereTheTruthIsLooseTheCellsAreMarked) {
  // A plane, known to 0.01 only left of x = 0.2.
  FunctionSampler sampler(kCases[0].f, [](double x, double) { return x < 0.2 ? 0.01 : 0.0; });
  const ReadoutGrid grid = build(kCases[0], sampler);
  const ReadoutReader reader(grid, 0);
  // Twice the spread is 0.02, more than the tolerance of 0.006, so a cell sampled left of x = 0.2
  // cannot be kept whole and ends marked at the finest level.
  EXPECT_TRUE(reader.at(0.05, -1.5).approximate);
  EXPECT_FALSE(reader.at(0.6, -1.5).approximate);
  // Right of x = 0.2 the truth is exact: 3·0.6 - 2·(-1.5) + 1 = 5.8.
  EXPECT_NEAR(*reader.at(0.6, -1.5).value, 3 * 0.6 + 3 + 1, 0.01);
}

}  // namespace
}  // namespace map
