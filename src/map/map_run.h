// One deformation-mechanism map, from the prepared physics to the finished
// plot: the axes and information box, then column by column from the
// lowest temperature up the contours, the field boundaries and their
// lines, and at the end the field labels, the contour legend and the
// information box again.
#pragma once

#include <string>
#include <vector>

#include "map/contours.h"
#include "map/map_state.h"
#include "map/plot.h"
#include "material/data_set.h"
#include "physics/prepare.h"
#include "physics/rates.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"

namespace map {

// The physics at one column's temperature, as the map run asks for it.
class PhysicsColumn final : public ColumnRates {
 public:
  PhysicsColumn(physics::MapConstants& map, const physics::TemperatureConstants& column)
      : map_(map), column_(column), needs_(physics::rates_for_groups(map.groups)) {}
  PointRate at(double lambda) override {
    physics::RateResult r = physics::mechanism_rates(map_, column_, lambda, needs_);
    return {r.total, r.dominant, r.lambda0};
  }

 private:
  physics::MapConstants& map_;
  const physics::TemperatureConstants& column_;
  physics::RateNeeds needs_;  // what the total and the dominant mechanism need
};

struct MapRunOptions {
  bool fast_run = false;  // no interaction: the keyboard is not looked at
  // Scanning in the diagnostic build, tracking in the release build.
  ContourMethod contours = ContourMethod::track;
  std::string material_name;  // for the information box
};

// The contour method of a build.
inline ContourMethod contour_method_for(bool diagnostic_build) {
  return diagnostic_build ? ContourMethod::scan : ContourMethod::track;
}

// Where the map goes and what it reads from the user.
struct MapRunIo {
  const Plot& plot;  // graphics started (init_graphics)
  platform::Keyboard& keyboard;
  platform::Clock& clock;                 // the date in the information box
  platform::TextWriter* trace = nullptr;  // the diagnostic file; none in the release build
};

struct MapRunResult {
  int columns = 0;       // columns computed: steps + 1 unless aborted
  bool aborted = false;  // Esc ended the run early
  long rate_evaluations = 0;
  FieldSums sums;
  // The refined boundaries of every column computed, as drawn.
  std::vector<BoundaryTable> boundaries;
  // The contour marks of every column computed, as drawn.
  std::vector<ContourMarks> marks;
};

// Draws the map of `data` on the graphics screen of io.plot and returns
// with the full screen as the viewport. `physics` comes from
// prepare_material for the same data; the run sets its floor rate and
// counts its rate evaluations in it. With a trace, every column's
// temperature constants, contour table (scanning only) and boundary table
// go into it, then the evaluation count and the label weights. Unless
// fast_run, Esc between columns ends the run early (the labels, legend and
// information box are still drawn) and a space pauses it until the next
// key.
MapRunResult run_map(const material::MaterialDataSet& data, physics::MapConstants& physics,
                     const MapRunOptions& options, const MapRunIo& io);

// Between columns: nothing with fast_run; otherwise a waiting key is read:
// Esc sets the abort flag, a space pauses until another key, an extended
// key's second code is read and ignored, and other keys are ignored.
void poll_keyboard(MapState& state, bool fast_run, platform::Keyboard& keyboard,
                   platform::Graphics& graphics);

}  // namespace map
