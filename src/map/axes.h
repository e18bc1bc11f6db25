// The axes of the map: frame, stress decades, the stress scale in MPa on the
// right, the normalised temperature grid, the Celsius scale on top, and the
// axis labels and titles.
#pragma once

#include "map/plot.h"
#include "material/data_set.h"
#include "platform/keyboard.h"

namespace map {

// Starts a new graphics page (the mode set again: screen cleared, defaults
// back) and draws the axes for a stress axis from lambda_min to lambda_max
// (decimal logarithms of the normalised shear stress). Reads ShrMod, T-melt,
// KorSy-, KorSy+, KorT- and KorT+ of `data`.
//
// A lower stress limit of 1e-9 MPa or less is reported on the plot; unless
// `fast_run`, the drawing then waits for a key (read from `keyboard`).
void draw_axes(const Plot& plot, const material::MaterialDataSet& data, double lambda_min,
               double lambda_max, bool fast_run, platform::Keyboard& keyboard);

}  // namespace map
