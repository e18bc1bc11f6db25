// Numbers over a plane that a page reads back anywhere: each quantity known
// at the nodes of a grid of cells, linear between a cell's four corners,
// every cell halved (into four) until that interpolation gives the
// quantity at 21 points of the cell to within its tolerance, or until the
// finest level, which is left along the lines where a quantity jumps or
// bends sharply; a cell of the finest level that does not give it at the
// middles of its sides is marked as approximate. Where the truth itself is
// known only to within a spread (a temperature found by a search, near
// 0 K), twice the spread counts against the tolerance. Each quantity has a
// tree of its own, so a quantity that is smooth where another bends costs
// few nodes. Node values are kept as 16-bit steps of the quantity, the
// interpolation checked with them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "map/field_plane.h"

namespace map {

// A node where the quantity has no value (outside a map's range).
constexpr std::int16_t kNoValue = std::numeric_limits<std::int16_t>::min();

// What a quantity is and how closely the page must give it.
struct QuantityRule {
  std::string name;
  double tolerance = 0.008;  // the interpolation against the truth, in the quantity's units
  // Values below are shown as this (a rate at the floor). Those down to
  // `kept_below` under it are kept as they are and the interpolation
  // checked there too, so that where a value passes `lowest` it bends in
  // the page as it does in the truth; lower ones are kept at that depth.
  double lowest = -std::numeric_limits<double>::infinity();
  double kept_below = 0;
};

// The marks of a cell in a quantity's trees.
constexpr char kKept = '0';    // kept whole
constexpr char kHalved = '1';  // halved into four
constexpr char kRough = '2';   // kept whole at the finest level, approximate

// One quantity's cells and nodes.
struct ReadoutQuantity {
  QuantityRule rule;
  // A node's value is offset + step * code.
  double offset = 0, step = 1;
  // The trees of the cells, cell (i, j) of the grid in order of j, then i,
  // each in pre-order, a mark a cell; a halved cell is followed by its
  // four (lower left, lower right, upper left, upper right, y upwards).
  std::string splits;
  // The node values in the order in which the kept cells, taken in that
  // order, first name their corners (lower left, lower right, upper left,
  // upper right); kNoValue where the quantity has none.
  std::vector<std::int16_t> codes;
};

struct ReadoutGrid {
  PlaneGrid cells;  // the cells before any halving
  int depth = 0;    // halvings at most
  std::vector<ReadoutQuantity> quantities;
};

// The truth the grid is built from: every quantity at a point, in the
// order of the rules, and how far each may lie from it where the point's
// own number is known only so closely (left 0 where it is exact); false
// where the point has none. A cell is kept whole only where its
// interpolation and that spread together are within the tolerance.
class ReadoutSampler {
 public:
  virtual ~ReadoutSampler() = default;
  virtual bool values(double x, double y, std::span<double> out, std::span<double> spread) = 0;
};

// Builds the grid of every quantity of `rules` over `cells`, halving a
// cell at most `depth` times. The sampler is asked once per point.
ReadoutGrid build_readout_grid(const PlaneGrid& cells, int depth, const std::vector<QuantityRule>& rules,
                               ReadoutSampler& sampler);

// Reads one quantity of a grid back as the page does.
class ReadoutReader {
 public:
  ReadoutReader(const ReadoutGrid& grid, size_t quantity);
  struct Reading {
    // The value shown (never below the quantity's lowest); nothing where
    // the cell's corners have none.
    std::optional<double> value;
    bool approximate = false;  // read in a cell marked as approximate
  };
  Reading at(double x, double y) const;

 private:
  struct Cell {
    int children = -1;      // index of the first of four, or -1 for a kept cell
    int corners[4] = {};    // node numbers of a kept cell
    bool rough = false;     // marked as approximate
  };
  struct Found {
    const Cell* cell;
    double u, v;  // the point's place in the cell, 0..1
  };
  Found find(double x, double y) const;

  const ReadoutGrid& grid_;
  const ReadoutQuantity& quantity_;
  std::vector<Cell> cells_;  // the trees; the grid's cells first
};

}  // namespace map
