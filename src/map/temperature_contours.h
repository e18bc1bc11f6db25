// Lines of constant temperature on the strain-rate/stress map: the total
// rate at the contour's temperature across the stress axis, each labelled
// with its temperature in degrees Celsius, and the legend naming the first
// and the last.
#pragma once

#include <vector>

#include "map/plot.h"
#include "map/rate_grid.h"
#include "physics/prepare.h"

namespace map {

struct ContourPoint {
  double lambda, rho;  // log10 of sigma/mu and of the rate (1/s)
};

// The contour of T/Tm = t at `samples` + 1 stresses evenly across the axis.
std::vector<ContourPoint> temperature_contour(const RateGrid& grid, physics::MapConstants& map, double t,
                                              int samples);

// Degrees Celsius of a temperature in kelvin, rounded.
int celsius(double kelvin);

// A rectangle in pixels that labels keep out of.
struct PixelBox {
  int left, top, right, bottom;
  bool meets(const PixelBox& o) const {
    return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
};

// Draws every contour of the grid (left out inside `keep_out[0]`, the
// information box), then labels each with its temperature in a cleared box
// on the line, as far right as it can stand clear of the boxes in
// `keep_out` and of the labels before it. Returns the label boxes.
std::vector<PixelBox> draw_temperature_contours(const Plot& plot, const RateGrid& grid,
                                                physics::MapConstants& map,
                                                std::vector<PixelBox> keep_out);

// The legend box (text coordinates, top left at x, y) naming the first and
// the last contour in degrees Celsius.
void draw_temperature_legend(const Plot& plot, double x, double y, double first_kelvin, double last_kelvin);

}  // namespace map
