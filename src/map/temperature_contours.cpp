/*
 * Draws lines of constant T/Tm on the rate/stress plot and labels each with its temperature. Each
 * contour is sampled as the log of the total rate at evenly spaced stresses and turned into plot
 * pixels. Its segments are drawn clipped to the plot area, leaving out those near the information
 * box. Labels are then placed walking each line from the right, in cleared boxes that must avoid
 * the keep-out boxes and the earlier labels, and those boxes are returned.
 */
#include "map/temperature_contours.h"

#include <cmath>

#include "console/pascal_format.h"
#include "map/rate_boundaries.h"
#include "physics/rates.h"

namespace map {

std::vector<ContourPoint> temperature_contour(const RateGrid& g, physics::MapConstants& map, double t,
                                              int samples) {
  // Prepared once per contour and reused for every stress along it.
  const physics::TemperatureConstants column = physics::prepare_temperature(map, t);
  const physics::RateNeeds needs = physics::rates_for_groups(map.groups);
  std::vector<ContourPoint> points;
  points.reserve(static_cast<size_t>(samples) + 1);
  for (int k = 0; k <= samples; ++k) {
    // k runs from 0 to samples, so the first and last points fall on lambda_min and lambda_max.
    double lambda = g.lambda_min + (g.lambda_max - g.lambda_min) * k / samples;
    points.push_back({lambda, std::log10(physics::mechanism_rates(map, column, lambda, needs).total)});
  }
  return points;
}

int celsius(double kelvin) { return rnd(kelvin - 273.15); }

std::vector<PixelBox> draw_temperature_contours(const Plot& plot, const RateGrid& g,
                                                physics::MapConstants& map,
                                                std::vector<PixelBox> keep_out) {
  platform::Graphics& gr = *plot.graphics;
  // One point for every two pixels of width, and at least one step: a plot 600 wide gives 300
  // steps and 301 points.
  const int samples = std::max(1, plot.w / 2);
  const double span_l = g.lambda_max - g.lambda_min, span_r = g.rho_max - g.rho_min;
  std::vector<std::vector<ContourPoint>> contours;
  for (double t : g.contour_t) contours.push_back(temperature_contour(g, map, t, samples));

  // Pixels relative to the plot's top left, with y flipped so that rho_max maps to 0 and rho_min
  // to the plot height.
  auto pixel = [&](const ContourPoint& p, double& x, double& y) {
    x = plot.w * (p.lambda - g.lambda_min) / span_l;
    y = plot.h * (1 - (p.rho - g.rho_min) / span_r);
  };
  // With no keep-out boxes, a left of 1 past a right of 0 makes in_box false everywhere.
  const PixelBox info = keep_out.empty() ? PixelBox{1, 1, 0, 0} : keep_out[0];
  auto in_box = [&](const PixelBox& b, double x, double y) {
    return x + plot.x0 >= b.left && x + plot.x0 <= b.right && y + plot.y0 >= b.top && y + plot.y0 <= b.bottom;
  };

  gr.set_viewport(plot.x0, plot.y0, plot.x1, plot.y1, true);
  for (const auto& line : contours)
    for (size_t k = 1; k < line.size(); ++k) {
      double x1, y1, x2, y2;
      pixel(line[k - 1], x1, y1);
      pixel(line[k], x2, y2);
      // The sum is not finite when any end is not, which drops segments touching a rate whose log
      // is infinite.
      if (!std::isfinite(x1 + y1 + x2 + y2) || !clip_to_area(x1, y1, x2, y2, plot.w, plot.h)) continue;
      // A segment with either end in the information box is dropped whole, not cut at the box's
      // edge.
      if (in_box(info, x2, y2) || in_box(info, x1, y1)) continue;
      gr.line(rnd(x1), rnd(y1), rnd(x2), rnd(y2));
    }
  gr.set_viewport(0, 0, plot.max_x, plot.max_y, true);

  // Labels from the hottest contour down, each at the rightmost free place
  // on its line.
  std::vector<PixelBox> placed;
  const int text_h = gr.text_height("0");
  for (size_t c = 0; c < contours.size(); ++c) {
    const std::string text = std::to_string(celsius(g.contour_kelvin[c]));
    const int half_w = gr.text_width(text) / 2 + 1, half_h = text_h / 2 + 1;
    const auto& line = contours[c];
    // Walks from the last point, at the right end of the stress axis, leftwards; the
    // post-decrement test stops after index 0.
    for (size_t k = line.size(); k-- > 0;) {
      double x, y;
      pixel(line[k], x, y);
      if (!(std::isfinite(x) && std::isfinite(y))) continue;
      int px = plot.x0 + rnd(x), py = plot.y0 + rnd(y);
      PixelBox box{px - half_w, py - half_h, px + half_w, py + half_h};
      if (box.left <= plot.x0 || box.right >= plot.x1 || box.top <= plot.y0 || box.bottom >= plot.y1) continue;
      bool free = true;
      for (const PixelBox& b : keep_out) free = free && !b.meets(box);
      for (const PixelBox& b : placed) free = free && !b.meets(box);
      if (!free) continue;
      // Clears the box first so the contour beneath does not run through the text, then restores
      // the full-screen viewport before writing.
      gr.set_viewport(box.left, box.top, box.right, box.bottom, true);
      gr.clear_viewport();
      gr.set_viewport(0, 0, plot.max_x, plot.max_y, true);
      gr.write_text(box.left + 1, py, text);
      placed.push_back(box);
      // One label per contour; a contour with no free place gets none.
      break;
    }
  }
  gr.present();
  return placed;
}

void draw_temperature_legend(const Plot& plot, double x, double y, double first_kelvin, double last_kelvin) {
  // A box 161 by 27, cleared before its three lines are written at offsets 6, 14 and 22.
  clear_box(plot, x, y, x + 161, y + 27);
  text_at(plot, x, y + 6, "  TEMPERATURES   ");
  text_at(plot, x, y + 14, " First = " + console::format_integer(celsius(first_kelvin), 6) + " C");
  text_at(plot, x, y + 22, " Last  = " + console::format_integer(celsius(last_kelvin), 6) + " C");
  plot.graphics->present();
}

}  // namespace map
