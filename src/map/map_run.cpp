/*
 * Runs one map from prepared physics to a finished plot. It checks the stress axis, sets the floor
 * rate, and draws the axes and information box. It then walks the grid's columns from j = 0 to
 * steps: for each it prepares the temperature constants, updates the contours by scan or track,
 * refines the boundaries, draws contour segments and records that column's boundaries and marks.
 * Between columns the keyboard may end or pause the run. After the loop the full screen is the
 * viewport again for the labels, legend and second information box.
 */
#include "map/map_run.h"

#include <cmath>

#include "map/axes.h"
#include "map/boundaries.h"
#include "map/field_labels.h"
#include "map/info_box.h"
#include "map/map_trace.h"
#include "physics/trace.h"
#include "platform/process.h"

namespace map {
namespace {

constexpr int kEscape = 27;
constexpr int kSpace = 32;

// A key's code, and the second code of an extended key.
int read_whole_key(platform::Keyboard& keyboard) {
  int key = keyboard.read_key();
  // A zero code announces an extended key; its second code is read here so that it is not taken
  // later as a key of its own.
  if (key == 0) keyboard.read_key();
  return key;
}

}  // namespace

void poll_keyboard(MapState& state, bool fast_run, platform::Keyboard& keyboard,
                   platform::Graphics& graphics) {
  if (fast_run || !keyboard.key_pressed()) return;
  int key = read_whole_key(keyboard);
  if (key == kEscape) {
    state.abort = true;
  } else if (key == kSpace) {
    graphics.present();  // the map so far, while it waits
    // The pause ends on any key, whose code is dropped, so Esc pressed during a pause does not
    // abort.
    read_whole_key(keyboard);
  }
}

MapRunResult run_map(const material::MaterialDataSet& data, physics::MapConstants& physics,
                     const MapRunOptions& options, const MapRunIo& io) {
  const Plot& plot = io.plot;
  platform::Graphics& graphics = *plot.graphics;
  MapState state = start_map(make_grid(data));
  const MapGrid& grid = state.grid;
  // A stress limit that is not positive has no logarithm: there is no
  // stress axis to lay the map on.
  if (!std::isfinite(grid.lambda_min) || !std::isfinite(grid.lambda_max))
    throw platform::RuntimeError{platform::error_invalid_float_operation};
  // Set before any column is evaluated, so every rate of the run uses the grid's floor.
  physics.rate_floor = grid.rate_floor;

  draw_axes(plot, data, grid.lambda_min, grid.lambda_max, options.fast_run, io.keyboard);
  draw_info_box(plot, data, options.material_name, io.clock);
  // The column loop draws in plot-area coordinates.
  graphics.set_viewport(plot.x0, plot.y0, plot.x1, plot.y1, true);

  MapRunResult result;
  // One entry per column, steps + 1 when the run is not aborted.
  result.boundaries.reserve(static_cast<size_t>(grid.steps) + 1);
  result.marks.reserve(static_cast<size_t>(grid.steps) + 1);
  for (int j = 0; j <= grid.steps && !state.abort; ++j) {
    const double t = column_temperature(grid, j);
    const physics::TemperatureConstants column = physics::prepare_temperature(physics, t);
    if (io.trace) physics::write_temperature_constants(*io.trace, column);
    PhysicsColumn rates(physics, column);
    if (options.contours == ContourMethod::scan)
      locate_contours(state, rates, io.trace);
    else
      track_contours(state, rates, j, t);
    find_boundaries(state, rates, j, t, plot, io.trace);
    // Column 0 has no previous column to join, so segments are drawn from the second column on.
    if (j > 0) draw_contour_segments(state, plot, state.x, state.previous_x);
    result.boundaries.push_back(state.boundaries);
    result.marks.push_back(state.marks);
    finish_column(state);
    ++result.columns;
    if (io.trace) io.trace->flush();
    poll_keyboard(state, options.fast_run, io.keyboard, graphics);
  }

  graphics.set_viewport(0, 0, plot.max_x, plot.max_y, true);
  if (io.trace) write_rate_count(*io.trace, physics.sr_count);
  draw_field_labels(plot, state.sums, grid.steps, io.trace);
  draw_contour_legend(plot, grid.level[1], grid.level[grid.contours]);
  draw_info_box(plot, data, options.material_name, io.clock);

  result.aborted = state.abort;
  result.rate_evaluations = physics.sr_count;
  result.sums = state.sums;
  return result;
}

}  // namespace map
