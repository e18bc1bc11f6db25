/*
 * Places each point on the axes as a fraction across and up, turns it into plot pixels, and draws
 * a cross there, with the viewport clipped to the plot area.
 */
#include "map/point_marks.h"

namespace map {

void draw_point_marks(const Plot& plot, const PointAxes& axes, const std::vector<MapPoint>& points) {
  platform::Graphics& g = *plot.graphics;
  g.set_viewport(plot.x0, plot.y0, plot.x1, plot.y1, true);
  // Three text units across, whatever the mode: a few pixels each way.
  const int dx = rnd(plot.sx * 3), dy = rnd(plot.sy * 3);
  for (const MapPoint& p : points) {
    const double u = (p.at.x - axes.x_min) / (axes.x_max - axes.x_min);
    const double v = (p.at.y - axes.y_min) / (axes.y_max - axes.y_min);
    // Points off the axes fail these tests and are skipped; so do NaN fractions.
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) continue;
    // Pixel rows count down from the top, so v = 1 lands on row 0.
    const int x = rnd(u * plot.w), y = rnd((1 - v) * plot.h);
    g.line(x - dx, y - dy, x + dx, y + dy);
    g.line(x - dx, y + dy, x + dx, y - dy);
  }
  g.set_viewport(0, 0, plot.max_x, plot.max_y, true);
}

}  // namespace map
