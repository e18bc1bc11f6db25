/*
 * Draws a map column by column. Each column of constant T/Tm is sampled at the centre of every
 * stress row, from top to bottom, and each row's dominant mechanism and total rate set the
 * boundary marks, the field sums and the contour positions between rows. run_column_scan_map owns
 * the loop: axes and info box first, then per column scan_column, the contour join to the column
 * before, and finish_column so the next column sees this one as its predecessor. ScanState adds
 * each row's field in the previous column to the map state.
 */
#include "map/column_scan.h"

#include <cmath>

#include "console/pascal_format.h"
#include "map/axes.h"
#include "map/boundaries.h"
#include "map/contours.h"
#include "map/info_box.h"
#include "physics/rates.h"
#include "physics/trace.h"
#include "platform/process.h"

namespace map {

const char* const kPointLineHeading =
    "Stress&SN           [b_diff][v_diff][plc_ht][plc_lt][S_plc][o_glide][pls_drag][S_glide]  "
    "Rate   field";

namespace {

constexpr int kEscape = 27;

// A boundary mark, except in the information box's quarter.
void mark_boundary(const Plot& plot, int x, int y) {
  // y grows downwards from the top of the plot, so this is the top-right quarter where the
  // information box is drawn; a mark there would overwrite it.
  if (x >= 3 * plot.w / 4.0 && y <= plot.h / 4.0) return;
  draw_boundary_mark(*plot.graphics, x, y);
}

std::string rate_item(double rate) { return console::format_exponent(rate, 9); }

// The point's line up to its field: stress and row, the rate of each
// mechanism and group named in the heading, and the total.
std::string point_line(const physics::MapConstants& physics, const physics::RateResult& r,
                       double lambda, int k, const PlotLabels& labels) {
  using namespace physics;
  const Rates& rates = r.rates;
  // The group rates as mechanism_rates found them.
  const double power_law = resolve_group(physics.groups.power_law, rates, r.winners).rate;
  const double glide = resolve_group(physics.groups.glide, rates, r.winners).rate;
  std::string line = console::format_fixed(lambda, 10, 4) + console::format_integer(k, 5) + "     ";
  for (double rate : {rates[mech_boundary_diffusion], rates[mech_volume_diffusion],
                      rates[mech_power_law_ht], rates[mech_power_law_lt], power_law,
                      rates[mech_obstacle_glide], rates[mech_lattice_glide], glide, r.total})
    line += rate_item(rate);
  line += "  " + std::string(labels[r.dominant]);
  return line;
}

}  // namespace

ScanState start_scan(const MapGrid& grid) {
  ScanState scan{start_map(grid), {}};
  // Indexed by row k from 1 to steps, with slot 0 unused. Starting at elastic means the first
  // column marks every row whose field is not elastic at its half-left position.
  scan.row_fields.assign(static_cast<size_t>(grid.steps) + 1, physics::mech_elastic);
  return scan;
}

void place_contours(MapState& state, double r, double f, double r_above, double f_above,
                    double phi) {
  const MapGrid& g = state.grid;
  const double q = g.tolerance;
  for (int i = 1; i <= g.contours; ++i) {
    const double c = g.level[i];
    double& mark = state.marks[i];
    // The match band is c/q <= r < c*q, symmetric in log rate around the level.
    if (c / q <= r && c * q > r) {
      // The level lies within the tolerance of this point's rate.
      mark = f;
      if (r != 0) mark = r < c ? f + (c / r) * phi / q : f - (c / r) * phi / q;
      continue;
    }
    // A zero rate has no logarithm, so log interpolation is used only when both rates are
    // non-zero; otherwise the mark goes halfway between the rows. Example: r_above = 100, r = 1, c
    // = 10 gives a log ratio of 1/2, so the mark is f_above - phi/2.
    const bool both = r != 0 && r_above != 0;
    // Between this point and the one above, rates falling downwards.
    if (c / q > r && c * q < r_above)
      mark = both ? f_above - (std::log(r_above) - std::log(c)) * phi /
                                  (std::log(r_above) - std::log(r))
                  : f_above - 0.5 * phi;
    // Between them, rates rising downwards.
    if (c * q < r && c / q > r_above)
      mark = both ? f_above + (std::log(c) - std::log(r_above)) * phi /
                                  (std::log(r) - std::log(r_above))
                  : f_above + 0.5 * phi;
  }
}

void scan_column(ScanState& scan, physics::MapConstants& physics,
                 const physics::TemperatureConstants& column, int j, const Plot& plot,
                 const PlotLabels& labels, platform::TextWriter* trace) {
  MapState& state = scan.map;
  const MapGrid& g = state.grid;
  const double span = g.lambda_max - g.lambda_min;
  // phi is one row's height as a fraction of the axis, the unit place_contours offsets marks by.
  const double phi = g.lambda_step / span;
  const double across = (column.t - g.t_min) / (g.t_max - g.t_min);
  const int x = rnd(plot.w * across);
  // Half a column step to the left, where a row's field is compared with the previous column's.
  // With 40 steps on a 400-pixel plot and across = 0.5, x is about 200 and this is about 195.
  const int x_half_left = rnd(plot.w * (across - 0.5 / g.steps));
  state.x = x;

  // Zero rate and elastic above the top row: place_contours sees no rate above it, and the top row
  // gets a mark unless its field is elastic.
  double r_above = 0, f_above = 0;
  physics::MechanismId above = physics::mech_elastic;
  for (int k = g.steps; k >= 1; --k) {
    // Rows go downwards from k = steps, so r_above and f_above always hold the previous
    // iteration's row.
    const double lambda = (k - 0.5) * g.lambda_step + g.lambda_min;
    const physics::RateResult result = physics::mechanism_rates(physics, column, lambda);
    const double r = result.total;
    const physics::MechanismId m = result.dominant;
    const double f = (lambda - g.lambda_min) / span;
    place_contours(state, r, f, r_above, f_above, phi);
    r_above = r;
    f_above = f;

    // f = 0 at the bottom of the axis gives y = plot.h, the bottom of the plot area.
    const int y = rnd(plot.h * (1 - f));
    std::string line;
    if (trace) line = point_line(physics, result, lambda, k, labels);
    if (m != above) {
      mark_boundary(plot, x, y);
      if (trace) line += "  x";
      above = m;
    }
    if (scan.row_fields[k] != m) {
      mark_boundary(plot, x_half_left, y);
      scan.row_fields[k] = m;
    }
    if (trace) trace->write_line(line);
    // Only rows above the rate floor count toward a field's label position; each adds its column j
    // and row k with weight one.
    if (r > physics.rate_floor) {
      state.sums.sum_x[m] += j;
      state.sums.sum_y[m] += k;
      state.sums.sum_w[m] += 1;
    }
  }
}

ColumnScanResult run_column_scan_map(const material::MaterialDataSet& data,
                                     physics::MapConstants& physics,
                                     const ColumnScanOptions& options, const MapRunIo& io) {
  const Plot& plot = io.plot;
  platform::Graphics& graphics = *plot.graphics;
  ScanState scan = start_scan(make_grid(data));
  MapState& state = scan.map;
  const MapGrid& grid = state.grid;
  // A stress limit that is not positive has no logarithm: no stress axis.
  if (!std::isfinite(grid.lambda_min) || !std::isfinite(grid.lambda_max))
    throw platform::RuntimeError{platform::error_invalid_float_operation};
  physics.rate_floor = grid.rate_floor;

  draw_axes(plot, data, grid.lambda_min, grid.lambda_max, options.fast_run, io.keyboard);
  draw_info_box(plot, options.grain_size_text, options.material_name, io.clock);
  // Clipped to the plot area, so column drawing uses plot-area coordinates.
  graphics.set_viewport(plot.x0, plot.y0, plot.x1, plot.y1, true);

  ColumnScanResult result;
  // Columns j = 0..steps, steps + 1 in all. abort is checked before each one, so Escape still lets
  // the current column finish.
  for (int j = 0; j <= grid.steps && !state.abort; ++j) {
    const double t = column_temperature(grid, j);
    const physics::TemperatureConstants column = physics::prepare_temperature(physics, t);
    if (io.trace) {
      physics::write_column_constants(*io.trace, column);
      io.trace->write_line(kPointLineHeading);
    }
    scan_column(scan, physics, column, j, plot, *options.labels, io.trace);
    // The first column has nothing to join to. finish_column must come after this, so that
    // previous_x and the marks describe this column when the next one runs.
    if (j > 0) draw_contour_segments(state, plot, state.x, state.previous_x);
    finish_column(state);
    ++result.columns;
    if (io.keyboard.key_pressed()) {
      int key = io.keyboard.read_key();
      // A zero key is followed by a second code, read and dropped here so the next check does not
      // take it as a key.
      if (key == 0) io.keyboard.read_key();
      if (key == kEscape) state.abort = true;
    }
  }

  // The whole screen again, because labels and legend are placed in screen coordinates using the
  // plot's edges.
  graphics.set_viewport(0, 0, plot.max_x, plot.max_y, true);
  draw_field_labels(plot, state.sums, grid.steps, nullptr, *options.labels,
                    {static_cast<double>(plot.x0), static_cast<double>(plot.x1),
                     static_cast<double>(plot.y0), static_cast<double>(plot.y1)});
  draw_contour_legend(plot, grid.level[1], grid.level[grid.contours]);
  // Redrawn last so the box sits over any drawing that crossed it.
  draw_info_box(plot, options.grain_size_text, options.material_name, io.clock);
  result.aborted = state.abort;
  result.sums = state.sums;
  return result;
}

}  // namespace map
