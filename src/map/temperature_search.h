// The temperature at a point of the strain-rate/stress map: the lowest
// temperature of the map's range at which the total strain rate at the
// point's stress reaches the point's rate. The rate is first known at
// evenly spaced temperature nodes; the first pair of nodes that brackets
// the rate is narrowed by false position on the log of the rate.
#pragma once

#include <cstdint>
#include <vector>

#include "map/map_state.h"
#include "map/rate_grid.h"

namespace map {

// The total rate and dominant mechanism at one stress, against the
// temperature.
class TemperatureLine {
 public:
  virtual ~TemperatureLine() = default;
  // At temperature node k of the grid.
  virtual PointRate at_node(int k) = 0;
  // At any T/Tm of the range.
  virtual PointRate at(double t) = 0;
};

// Where a point lies: inside the temperature range, or outside it because
// it would need a temperature above the range (the rate is never reached)
// or below it (the rate is exceeded everywhere).
enum class RangeSide : std::uint8_t { inside, above, below };

struct RatePoint {
  RangeSide side = RangeSide::inside;
  double t = 0;          // T/Tm; inside only
  MechanismId mech = 0;  // the dominant mechanism there; inside only
};

// log10 of the rate and the mechanism at every node of a stress, with the
// rate's running maximum
// and minimum from the lowest node up, which answer "where is this rate
// first reached" by a binary search.
struct NodeRates {
  std::vector<double> log_rate, run_max, run_min;
  std::vector<MechanismId> mech;
};

// The search stops when the bracket around the temperature is this narrow
// (in T/Tm), or when the rate is met to a part in 1e12.
constexpr double kTemperatureTolerance = 1e-5;

void sample_nodes(const RateGrid& grid, TemperatureLine& line, NodeRates& nodes);

// The point at log10(rate) = rho of the line whose nodes are given. With
// `exact`, the temperature is narrowed to the tolerance. Without, it is
// interpolated between the two nodes that bracket it (on 1/T, where an
// Arrhenius rate is a straight line), and narrowed only when the two
// nodes differ in mechanism: the map's fields come out the same, at a
// fraction of the evaluations.
RatePoint find_temperature(const RateGrid& grid, const NodeRates& nodes, TemperatureLine& line,
                           double rho, bool exact = true);

}  // namespace map
