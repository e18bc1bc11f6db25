/*
 * Draws the strain-rate/stress map and returns what was computed. run_rate_map derives the grid
 * from the data set, rejects non-finite axis limits, draws the axes and info box, then computes
 * the field column by column, checking the keyboard after each one. It then draws the range edges
 * and the field boundaries. Next it chooses the legend place that hides the fewest inside points,
 * and draws the temperature contours, field labels and outside-range labels so that they keep
 * clear of the legend. physics carries shared state: the run sets its rate_floor and reads back
 * its sr_count.
 */
#include "map/rate_map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "map/info_box.h"
#include "map/map_trace.h"
#include "map/rate_axes.h"
#include "map/temperature_contours.h"
#include "physics/prepare.h"
#include "platform/process.h"

namespace map {
namespace {

// Where the legend may go, in text coordinates (its box's top left):
// bottom right, top left, bottom left. It goes where it hides the fewest
// points of the fields, the first of these on a tie.
struct LegendPlace {
  // Text coordinates, which box_in_pixels scales into pixels with plot.sx and plot.sy.
  double x, y;
};
constexpr LegendPlace kLegendPlaces[] = {{412, 156}, {96, 16}, {96, 156}};
constexpr double kLegendWidth = 161, kLegendHeight = 27;

// Corners are given as x1, y1, x2, y2, each scaled and rounded separately.
PixelBox box_in_pixels(const Plot& plot, double x1, double y1, double x2, double y2) {
  return {rnd(plot.sx * x1), rnd(plot.sy * y1), rnd(plot.sx * x2), rnd(plot.sy * y2)};
}

// Names the regions outside the range, "T > 1083 C" above and
// "T < -273 C" below, at their centres where they are large enough to
// hold a field label (beside the legend where it stands there).
void draw_outside_labels(const Plot& plot, const RateField& field, double t_melt, const PixelBox& legend) {
  const RateGrid& g = field.grid;
  const double n = g.steps;
  for (RangeSide side : {RangeSide::above, RangeSide::below}) {
    double w = 0, si = 0, sj = 0;
    for (int i = 0; i < field.columns; ++i)
      for (int j = 0; j <= g.steps; ++j)
        if (field.at(i, j).side == side) w += 1, si += i, sj += j;
    // A region is labelled only if it holds more than 1% of steps squared points and more than 4
    // points; with steps = 40 that means at least 17 points.
    if (!(w > n * n / 100 && w > 4)) continue;
    const double kelvin = (side == RangeSide::above ? g.t_max : g.t_min) * t_melt;
    const std::string text = (side == RangeSide::above ? "T > " : "T < ") + std::to_string(celsius(kelvin)) + " C";
    platform::Graphics& gr = *plot.graphics;
    const int half_w = gr.text_width(text) / 2 + 2, half_h = gr.text_height(text) / 2 + 2;
    // The label starts at the region's centroid. The mean column and row, si/w and sj/w, are
    // divided by steps and scaled to the plot, with y measured up from the bottom edge y1.
    int x = plot.x0 + rnd(plot.w * si / w / n), y = plot.y1 - rnd(plot.h * sj / w / n);
    x = std::clamp(x, plot.x0 + half_w + 2, plot.x1 - half_w - 2);
    y = std::clamp(y, plot.y0 + half_h + 2, plot.y1 - half_h - 2);
    // Only where the whole text stands in the region.
    auto in_region = [&](int px, int py) {
      // Maps a pixel back to the nearest grid point by inverting the mapping used for the
      // centroid.
      int i = rnd((px - plot.x0) * n / plot.w), j = rnd((plot.y1 - py) * n / plot.h);
      return i >= 0 && i < field.columns && j >= 0 && j <= g.steps && field.at(i, j).side == side;
    };
    if (!(in_region(x - half_w, y - half_h) && in_region(x + half_w, y - half_h) &&
          in_region(x - half_w, y + half_h) && in_region(x + half_w, y + half_h)))
      continue;
    // Clear of the legend: below it, or above it, when it stands in the way.
    PixelBox box{x - half_w, y - half_h, x + half_w, y + half_h};
    if (box.meets(legend)) {
      // The label moves only vertically: below the legend when it still fits above the plot's
      // bottom margin, otherwise above it. Only the two side midpoints are rechecked after the
      // move.
      y = legend.bottom + half_h + 4 <= plot.y1 - half_h - 2 ? legend.bottom + half_h + 4 : legend.top - half_h - 4;
      if (!in_region(x - half_w, y) || !in_region(x + half_w, y)) continue;
    }
    // half_w includes 2 pixels of padding, so adding 2 gives the text's left edge.
    gr.write_text(x - half_w + 2, y, text);
  }
}

// The place of the legend over the computed points.
LegendPlace legend_place(const Plot& plot, const RateField& field) {
  const RateGrid& g = field.grid;
  LegendPlace best = kLegendPlaces[0];
  // -1 means no place has been scored yet. The strict < keeps the earlier place on a tie.
  int fewest = -1;
  for (const LegendPlace& place : kLegendPlaces) {
    const PixelBox box = box_in_pixels(plot, place.x, place.y, place.x + kLegendWidth, place.y + kLegendHeight);
    int hidden = 0;
    for (int i = 0; i < field.columns; ++i)
      for (int j = 0; j <= g.steps; ++j) {
        int x = plot.x0 + rnd(plot.w * static_cast<double>(i) / g.steps);
        int y = plot.y1 - rnd(plot.h * static_cast<double>(j) / g.steps);
        // Each point is tested as a one-pixel box, so only inside points under the legend count.
        hidden += field.at(i, j).side == RangeSide::inside && box.meets({x, y, x, y});
      }
    if (fewest < 0 || hidden < fewest) fewest = hidden, best = place;
  }
  return best;
}

}  // namespace

FieldSums rate_field_sums(const RateField& field) {
  FieldSums sums;
  for (int i = 0; i < field.columns; ++i)
    for (int j = 0; j <= field.grid.steps; ++j) {
      const RatePoint& p = field.at(i, j);
      // Points outside the range, and points whose mech index is past the last mechanism, add no
      // weight.
      if (p.side != RangeSide::inside || p.mech >= physics::kMechanismCount) continue;
      sums.sum_w[p.mech] += 1;
      sums.sum_x[p.mech] += i;
      sums.sum_y[p.mech] += j;
    }
  return sums;
}

RateMapResult run_rate_map(const material::MaterialDataSet& data, physics::MapConstants& physics,
                           const MapRunOptions& options, const MapRunIo& io, bool exact_temperatures) {
  const Plot& plot = io.plot;
  platform::Graphics& graphics = *plot.graphics;
  const RateGrid grid = make_rate_grid(data);
  // A non-positive rate limit gives a NaN axis end, so the run stops before drawing anything.
  if (!std::isfinite(grid.lambda_min) || !std::isfinite(grid.lambda_max) || !std::isfinite(grid.rho_min) ||
      !std::isfinite(grid.rho_max))
    throw platform::RuntimeError{platform::error_invalid_float_operation};
  // The floor is set before any column is computed.
  physics.rate_floor = grid.rate_floor;

  // 300 K is converted to T/Tm because the modulus takes a normalised temperature.
  const double modulus_300k = physics::shear_modulus_at(physics, 300 / physics.t_melt);
  draw_rate_axes(plot, grid, modulus_300k);
  draw_info_box(plot, data, options.material_name, io.clock);

  RateMapResult result;
  result.field = start_rate_field(grid, exact_temperatures);
  const std::vector<physics::TemperatureConstants> nodes = prepare_nodes(grid, physics);
  MapState keys;  // only its abort flag: Esc between columns
  // Columns run 0..steps, which gives steps + 1 in all. Esc is checked only after a column, so an
  // early end still leaves at least one column.
  while (result.field.columns <= grid.steps && !keys.abort) {
    add_rate_column(result.field, physics, nodes);
    poll_keyboard(keys, options.fast_run, io.keyboard, graphics);
  }

  draw_grid_segments(plot, grid, range_edges(result.field), false);
  result.boundaries = field_boundaries(result.field, physics);
  draw_grid_segments(plot, grid, result.boundaries, true);

  // The top-right quarter of the plot, which the contours keep clear of along with the legend.
  const PixelBox info{plot.x0 + rnd(3 * plot.w / 4.0), plot.y0, plot.x1, plot.y0 + rnd(plot.h / 4.0)};
  const LegendPlace place = legend_place(plot, result.field);
  const PixelBox legend = box_in_pixels(plot, place.x, place.y, place.x + kLegendWidth, place.y + kLegendHeight);
  draw_temperature_contours(plot, grid, physics, {info, legend});

  result.sums = rate_field_sums(result.field);
  if (io.trace) write_rate_count(*io.trace, physics.sr_count);
  draw_field_labels(plot, result.sums, grid.steps, io.trace);
  draw_outside_labels(plot, result.field, physics.t_melt, legend);
  if (!grid.contour_kelvin.empty())
    draw_temperature_legend(plot, place.x, place.y, grid.contour_kelvin.front(), grid.contour_kelvin.back());
  // The info box is drawn a second time, after everything else on the plot.
  draw_info_box(plot, data, options.material_name, io.clock);

  result.aborted = keys.abort;
  // The count of rate evaluations that physics accumulated during the run.
  result.rate_evaluations = physics.sr_count;
  return result;
}

}  // namespace map
