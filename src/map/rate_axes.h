// The axes of the strain-rate/stress map: the frame, the decades of the
// normalised shear stress across (numbered below) with the shear stress in
// MPa at 300 K along the top, and the decades of the strain rate up the
// left side.
#pragma once

#include "map/plot.h"
#include "map/rate_grid.h"

namespace map {

// Starts a new graphics page and draws the axes. `modulus_300k` is the
// shear modulus at 300 K in GPa.
void draw_rate_axes(const Plot& plot, const RateGrid& grid, double modulus_300k);

// The decades (integer powers of ten) from `lo` to `hi` (decimal
// logarithms), ends included; none beyond `limit`, so odd limits cannot
// keep the drawing busy.
std::vector<int> decades_between(double lo, double hi, int limit = 400);

// "1E-6": a power of ten as the axes write it.
std::string decade_text(int exponent);

}  // namespace map
