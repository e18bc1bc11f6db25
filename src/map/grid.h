// The grid of one map: temperature columns and stress steps over the axes
// of the data set, the strain-rate contour levels, and the positions of
// columns and stresses in the plot area.
#pragma once

#include <array>

#include "material/data_set.h"

namespace map {

// At most this many contours; the column samples and the marks are sized
// for it.
constexpr int kMaxContours = 20;

struct MapGrid {
  int steps = 1;              // StN: columns 0..steps, stress steps 1..steps
  double t_min = 0, t_max = 1;  // T/Tm at the left and right edges
  double t_step = 1;          // one column to the next
  double lambda_min = 0, lambda_max = 1;  // log10(stress / modulus) at the axis ends
  double lambda_step = 1;     // one stress step
  double stress_low = 0.1, stress_high = 10;  // KorSy-, KorSy+ as given
  // Contour levels (1/s): level[0] lies one factor below the first contour,
  // level[i] is contour i. All 21 are set, whatever the contour count.
  int contours = 0;           // N, 0..20
  std::array<double, kMaxContours + 1> level{};
  double tolerance = 1;       // sqrt(KorCn*): a rate within this factor of a level is on it
  double rate_floor = 1e-20;  // rates below it are the elastic field
};

// The grid of the data set's map-control variables. Counts are rounded;
// the number of steps is at least 1 and the number of contours 0..20, so
// that odd data cannot overrun the tables.
MapGrid make_grid(const material::MaterialDataSet& data);

// Decimal logarithm as the whole map computes it.
double log10_of(double x);

// T/Tm of column j.
inline double column_temperature(const MapGrid& grid, int j) {
  return j * grid.t_step + grid.t_min;
}

// Pixel positions in the plot area (origin at its top left, y downwards)
// of a plot `width` by `height` pixels.
int column_x(const MapGrid& grid, double t, int width);
int stress_y(const MapGrid& grid, double lambda, int height);

}  // namespace map
