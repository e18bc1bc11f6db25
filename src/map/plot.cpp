/*
 * Starts the map's graphics and places drawing in fixed 639 by 199 text coordinates. init_graphics
 * or start_graphics yields a Plot via plot_of and plot_geometry. Every later drawing call reads
 * the scales and plot area from that Plot and draws through its graphics pointer, with rnd turning
 * each scaled coordinate into a pixel.
 */
#include "map/plot.h"

#include <algorithm>
#include <cmath>

#include "platform/process.h"

namespace map {

int rnd(double x) {
  // NaN is handled before the clamp and the rounding, because neither gives a defined int for it.
  if (std::isnan(x)) return 0;
  // Clamping to plus or minus 1e9 keeps lround's result within int range. Halves round away from
  // zero, so 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int>(std::lround(std::clamp(x, -1e9, 1e9)));
}

Plot plot_geometry(int max_x, int max_y) {
  Plot plot;
  plot.max_x = max_x;
  plot.max_y = max_y;
  // 80/639, 10/199, 500/639 and 180/199, written with six digits.
  plot.x0 = rnd(max_x * 0.125196);
  // At max_y 479, y0 = rnd(24.07) = 24 and h = rnd(433.27) = 433. At 199 they come out as 10 and
  // 180.
  plot.y0 = rnd(max_y * 0.050251);
  plot.w = rnd(max_x * 0.782473);
  plot.h = rnd(max_y * 0.904523);
  plot.x1 = plot.x0 + plot.w;
  plot.y1 = plot.y0 + plot.h;
  plot.sx = max_x / 639.0;
  plot.sy = max_y / 199.0;
  return plot;
}

Plot init_graphics(platform::Graphics& graphics, platform::Console& console, bool olivetti_plot,
                   bool cga_plot) {
  // This switch is checked first, so /o wins when both switches are given.
  if (olivetti_plot) return start_graphics(graphics, console, platform::driver_att400, platform::mode_att400_hi);
  if (cga_plot) return start_graphics(graphics, console, platform::driver_cga, platform::mode_cga_hi);
  return start_graphics(graphics, console, platform::driver_detect, 0);
}

Plot start_graphics(platform::Graphics& graphics, platform::Console& console, int driver, int mode) {
  graphics.init(driver, mode);
  int code = graphics.result();
  if (code != platform::graphics_ok) {
    // Graphics are closed before the messages are written, so a failed start leaves them not open.
    graphics.close();
    console.writeln("Graphics initialization error: " + platform::graphics_result_message(code));
    if (code == platform::graphics_driver_not_found)
      console.writeln("=> Ensure that this file is put in the current directory <=");
    console.writeln("This program cannot continue.");
    throw platform::ProgramExit{6};
  }
  return plot_of(graphics);
}

Plot plot_of(platform::Graphics& graphics) {
  Plot plot = plot_geometry(graphics.max_x(), graphics.max_y());
  plot.graphics = &graphics;
  plot.driver = graphics.driver();
  plot.mode = graphics.mode();
  plot.colour = graphics.max_colour();
  return plot;
}

void reset_drawing(const Plot& plot) {
  platform::Graphics& g = *plot.graphics;
  g.set_colour(plot.colour);
  g.set_text_align(platform::HorizontalAlign::left, platform::VerticalAlign::centre);
  g.set_viewport(0, 0, plot.max_x, plot.max_y, true);
}

void text_at(const Plot& plot, double x, double y, std::string_view text) {
  plot.graphics->write_text(rnd(plot.sx * x), rnd(plot.sy * y), text);
}

void vertical_text_at(const Plot& plot, double x, double y, std::string_view s) {
  // The step is a pixel height but is added in text units, so it grows with
  // the vertical scale.
  int step = plot.graphics->text_height("M") + 1;
  // Characters past the 16th are dropped, and each character is written as a separate
  // one-character text.
  for (size_t i = 0; i < 16 && i < s.size(); ++i)
    text_at(plot, x, y + step * static_cast<double>(i), s.substr(i, 1));
}

void clear_box(const Plot& plot, double x1, double y1, double x2, double y2) {
  platform::Graphics& g = *plot.graphics;
  // Corners are clamped to one pixel inside the frame, so neither the outline nor the clearing
  // touches the frame lines.
  auto pixel_x = [&](double x) { return std::clamp(rnd(plot.sx * x), plot.x0 + 1, plot.x1 - 1); };
  auto pixel_y = [&](double y) { return std::clamp(rnd(plot.sy * y), plot.y0 + 1, plot.y1 - 1); };
  int left = pixel_x(x1), top = pixel_y(y1), right = pixel_x(x2), bottom = pixel_y(y2);
  // The outline is drawn before the viewport is tried, so it remains even when the box is refused.
  g.line(left, top, right, top);
  g.line(right, top, right, bottom);
  g.line(right, bottom, left, bottom);
  g.line(left, bottom, left, top);
  if (g.set_viewport(left, top, right, bottom, true))
    g.clear_viewport();
  else
    g.result();  // refused: the outline stays; the error is not the caller's
  // The full screen is restored whether or not the box was cleared.
  g.set_viewport(0, 0, plot.max_x, plot.max_y, true);
}

void show_map_message(const Plot& plot, std::string_view text, platform::TextWriter* diagnostic_file) {
  // The message goes at raw pixel (0, 0) of the current viewport; no text-coordinate scaling
  // applies.
  plot.graphics->write_text(0, 0, text);
  if (diagnostic_file) diagnostic_file->write_line(std::string(text));
}

}  // namespace map
