/*
 * Builds a map's starting state: samples reset, every mark at the axis top, sums zeroed.
 */
#include "map/map_state.h"

namespace map {

MapState start_map(const MapGrid& grid) {
  MapState state;
  state.grid = grid;
  state.samples.fill(ColumnSample{});
  state.marks.fill(1.0);
  state.previous_marks.fill(1.0);
  state.sums = FieldSums{};
  state.abort = false;
  return state;
}

}  // namespace map
