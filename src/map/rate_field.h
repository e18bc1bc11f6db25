// The fields of the strain-rate/stress map: at every grid point the
// temperature the search finds and the dominant mechanism there, column by
// column across the stress axis, and the edges of the temperature range.
#pragma once

#include <vector>

#include "map/rate_grid.h"
#include "map/temperature_search.h"
#include "physics/prepare.h"
#include "physics/rates.h"

namespace map {

// The physics along the temperature axis at one stress: the constants of
// the temperature nodes are prepared once per map and shared by every
// column; any other temperature is prepared when asked for.
class PhysicsTemperatureLine final : public TemperatureLine {
 public:
  PhysicsTemperatureLine(physics::MapConstants& map,
                         const std::vector<physics::TemperatureConstants>& nodes, double lambda)
      : map_(map), nodes_(nodes), lambda_(lambda), needs_(physics::rates_for_groups(map.groups)) {}
  PointRate at_node(int k) override;
  PointRate at(double t) override;

 private:
  physics::MapConstants& map_;
  const std::vector<physics::TemperatureConstants>& nodes_;
  double lambda_;
  physics::RateNeeds needs_;  // what the total and the dominant mechanism need
};

// The temperature constants of every node of the grid.
std::vector<physics::TemperatureConstants> prepare_nodes(const RateGrid& grid,
                                                         const physics::MapConstants& map);

struct RateField {
  RateGrid grid;
  bool exact = true;  // every temperature to the search's tolerance
  int columns = 0;  // columns computed, 0..steps + 1
  // Point (i, j) of column i and row j at index i * (steps + 1) + j.
  std::vector<RatePoint> points;
  // Per column: log10 of the highest and the lowest rate of the range,
  // the edges above and below which points lie outside it.
  std::vector<double> edge_above, edge_below;

  const RatePoint& at(int i, int j) const { return points[static_cast<size_t>(i * (grid.steps + 1) + j)]; }
};

// An empty field for the grid, ready for its columns; `exact` as for
// find_temperature.
RateField start_rate_field(const RateGrid& grid, bool exact = true);

// Computes column `columns` of the field and counts it.
void add_rate_column(RateField& field, physics::MapConstants& map,
                     const std::vector<physics::TemperatureConstants>& nodes);

}  // namespace map
