// The field boundaries of the strain-rate/stress map and the edges of the
// temperature range. Each cell of four grid points whose fields differ gets
// a short piece of boundary: the points where a boundary crosses the
// cell's sides are found by bisection, and joined inside the cell (to the
// edge of the range where it passes through the cell). The edges of the
// range are the rates of the hottest and the coldest node along the stress.
#pragma once

#include <vector>

#include "map/plot.h"
#include "map/rate_field.h"

namespace map {

// A piece of a line in grid units: u across the columns, v up the rows.
struct GridSegment {
  double u1, v1, u2, v2;
};

// The boundary pieces between fields over the computed columns.
std::vector<GridSegment> field_boundaries(const RateField& field, physics::MapConstants& map);

// The edges of the range above and below, as polylines in grid units.
std::vector<GridSegment> range_edges(const RateField& field);

// A segment in grid units clipped to the plot area; false when nothing of
// it is inside.
bool clip_to_area(double& x1, double& y1, double& x2, double& y2, double w, double h);

// Draws grid-unit segments in the plot area's viewport: boundaries as the
// other map draws them (thick, dashed), range edges thick and solid.
void draw_grid_segments(const Plot& plot, const RateGrid& grid, const std::vector<GridSegment>& segments,
                        bool boundary);

}  // namespace map
