// The strain-rate/stress map: normalised shear stress across, shear strain
// rate up, each point in the field of the mechanism that dominates at the
// lowest temperature of the range giving that rate, with contours of
// constant temperature. Points that no temperature of the range explains
// are left empty, their edge drawn.
#pragma once

#include <vector>

#include "map/field_labels.h"
#include "map/map_run.h"
#include "map/rate_boundaries.h"
#include "map/rate_field.h"

namespace map {

struct RateMapResult {
  RateField field;       // the columns computed
  bool aborted = false;  // Esc ended the computation early
  long rate_evaluations = 0;
  FieldSums sums;
  std::vector<GridSegment> boundaries;  // the field boundaries as drawn
};

// Field sums over the points inside the range: one unit of weight per
// point, at its column and row.
FieldSums rate_field_sums(const RateField& field);

// Draws the strain-rate/stress map of `data` on the graphics screen of
// io.plot and returns with the full screen as the viewport. `physics`
// comes from prepare_material for the same data; the run sets its floor
// rate. Unless fast_run, Esc between columns ends the computation early
// (what is computed is drawn) and a space pauses it. A rate limit that is
// not positive ends the run with run-time error 207, as a stress limit does.
// With `exact_temperatures` every point's temperature is narrowed to the
// search's tolerance (for the numbers of --data=); without, only where
// the field needs it (see find_temperature).
RateMapResult run_rate_map(const material::MaterialDataSet& data, physics::MapConstants& physics,
                           const MapRunOptions& options, const MapRunIo& io, bool exact_temperatures);

}  // namespace map
