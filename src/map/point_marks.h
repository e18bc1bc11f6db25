// Measured points on the map of the screen: a small cross at each, drawn in
// the plot area over the finished map.
#pragma once

#include <vector>

#include "map/map_figure.h"
#include "map/plot.h"

namespace map {

// The axes a map's points are placed on: x across, y up, in the map's units.
struct PointAxes {
  double x_min = 0, x_max = 1, y_min = 0, y_max = 1;
};

// Draws a cross at each point inside the axes, clipped to the plot area,
// and leaves the full screen as the viewport.
void draw_point_marks(const Plot& plot, const PointAxes& axes, const std::vector<MapPoint>& points);

}  // namespace map
