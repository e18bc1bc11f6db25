/*
 * Fills a rate field one stress column at a time. Each column samples the rates at the shared
 * prepared temperature nodes, takes the range's edges from the last running maximum and minimum,
 * and searches each row's rate for its temperature. prepare_nodes runs once before the columns,
 * and start_rate_field sizes the arrays that add_rate_column writes into.
 */
#include "map/rate_field.h"

#include "physics/rates.h"

namespace map {
namespace {

PointRate point_rate(const physics::RateResult& r) { return {r.total, r.dominant, r.lambda0}; }

}  // namespace

PointRate PhysicsTemperatureLine::at_node(int k) {
  return point_rate(physics::mechanism_rates(map_, nodes_[static_cast<size_t>(k)], lambda_, needs_));
}

PointRate PhysicsTemperatureLine::at(double t) {
  return point_rate(physics::mechanism_rates(map_, physics::prepare_temperature(map_, t), lambda_, needs_));
}

std::vector<physics::TemperatureConstants> prepare_nodes(const RateGrid& grid,
                                                         const physics::MapConstants& map) {
  std::vector<physics::TemperatureConstants> nodes;
  nodes.reserve(static_cast<size_t>(grid.nodes));
  for (int k = 0; k < grid.nodes; ++k)
    nodes.push_back(physics::prepare_temperature(map, node_temperature(grid, k)));
  return nodes;
}

RateField start_rate_field(const RateGrid& grid, bool exact) {
  RateField field;
  field.grid = grid;
  field.exact = exact;
  const size_t n = static_cast<size_t>(grid.steps) + 1;
  field.points.resize(n * n);
  field.edge_above.resize(n);
  field.edge_below.resize(n);
  return field;
}

void add_rate_column(RateField& field, physics::MapConstants& map,
                     const std::vector<physics::TemperatureConstants>& nodes) {
  const RateGrid& g = field.grid;
  // The column filled is the count so far, so columns go in order and at most steps + 1 of them
  // fit.
  const int i = field.columns;
  PhysicsTemperatureLine line(map, nodes, column_stress(g, i));
  NodeRates rates;
  sample_nodes(g, line, rates);
  field.edge_above[static_cast<size_t>(i)] = rates.run_max.back();
  field.edge_below[static_cast<size_t>(i)] = rates.run_min.back();
  // Point (i, j) goes to index i * (steps + 1) + j, the layout RateField::at reads.
  for (int j = 0; j <= g.steps; ++j)
    field.points[static_cast<size_t>(i * (g.steps + 1) + j)] = find_temperature(g, rates, line, row_rate(g, j), field.exact);
  ++field.columns;
}

}  // namespace map
