#include "map/axes.h"

#include <algorithm>
#include <cmath>

#include "console/pascal_format.h"

namespace map {
namespace {

using material::MaterialDataSet;

double log10_of(double x) { return std::log(x) / 2.302585093; }

// Data far outside the expected ranges must not keep the drawing busy for
// ever: the hundredth steps of the temperature grid are counted in 16 bits,
// and the Celsius scale stops after this many steps.
constexpr int kMaxGridSteps = 32767;
constexpr int kMaxCelsiusSteps = 10000;

std::string fixed(double value, int width, int decimals) {
  return console::format_fixed(value, width, decimals);
}

// The key stays waiting: the map run's first look at the keyboard takes it,
// so Esc ends the map and a space pauses it there.
void wait_for_key(const Plot& plot, platform::Keyboard& keyboard) {
  plot.graphics->present();
  keyboard.wait_for_key();
}

void draw_frame(const Plot& plot) {
  platform::Graphics& g = *plot.graphics;
  g.line(plot.x0, plot.y0, plot.x1, plot.y0);
  g.line(plot.x1, plot.y0, plot.x1, plot.y1);
  g.line(plot.x1, plot.y1, plot.x0, plot.y1);
  g.line(plot.x0, plot.y1, plot.x0, plot.y0);
}

void draw_stress_decades(const Plot& plot, double lambda_min, double lambda_max) {
  // More decades than pixel rows would show nothing more.
  int n = std::min(rnd(lambda_max - lambda_min), plot.h);
  for (int d = 0; d < n; ++d) {
    int y = plot.y0 + plot.h - rnd(plot.h * static_cast<double>(d) / n);
    plot.graphics->line(plot.x0, y, plot.x1, y);
  }
}

// The shear stress in MPa on the right side, from the modulus at room
// temperature: a tick at every decade, the lowest decade written at the
// bottom and the highest at the top.
void draw_stress_scale(const Plot& plot, const MaterialDataSet& data, bool fast_run,
                       platform::Keyboard& keyboard) {
  double modulus = data.parameters[material::p_shr_mod];
  double s_min = modulus * data.variables[material::v_kor_sy_low] * 1000;
  double s_max = modulus * data.variables[material::v_kor_sy_high] * 1000;
  double l_min = log10_of(s_min), l_max = log10_of(s_max);
  if (s_min <= 1e-9) {
    // The frame's pixel column used as a text coordinate.
    text_at(plot, plot.x0 + 2, 100, "Error, low stress limit too low!");
    text_at(plot, plot.x0 + 2, 105, fixed(s_min, 4, 1));
    if (!fast_run) wait_for_key(plot, keyboard);
  }
  double p = 1e-9;
  do p = 10 * p;
  while (p < s_min && std::isfinite(p));
  if (s_max > p) text_at(plot, 585, 189, fixed(p, 4, 1));
  do {
    if (s_min < p && p < s_max) {
      int y = plot.y0 + rnd(plot.h * (1 - (log10_of(p) - l_min) / (l_max - l_min)));
      if (plot.y0 <= y && y <= plot.y1) plot.graphics->line(plot.x1, y, plot.x1 - 6, y);
    }
    if (s_max / 10 <= p && p <= s_max) text_at(plot, 585, 10, fixed(p, 4, 1));
    p = 10 * p;
  } while (p < s_max && std::isfinite(p));
}

// Grid lines every 0.2 of T/Tm and ticks every 0.1, on hundredth steps.
void draw_temperature_grid(const Plot& plot, double t_low, double t_high) {
  int m = std::clamp(rnd((t_high - t_low) * 100), 0, kMaxGridSteps);
  int i0 = rnd(t_low * 100);
  for (int i = i0; i < i0 + m; ++i) {
    int x = plot.x0 + rnd(plot.w * static_cast<double>(i - i0) / m);
    if (i % 20 == 0) plot.graphics->line(x, plot.y1, x, plot.y0);
    if (i % 10 == 0) plot.graphics->line(x, plot.y1, x, plot.y1 - 4);
  }
}

// Ticks every 100 degrees Celsius along the top (200 when that would give
// more than ten), the first value on the axis written at its left end.
// Returns the last value looked at, which the caller writes at the right.
double draw_celsius_scale(const Plot& plot, double t_low, double t_high, double t_melt) {
  double step = rnd((t_high - t_low) * t_melt / 200) > 10 ? 200 : 100;
  double c = -400, t = 0;
  int steps = 0;
  do {
    c += step;
    t = (c + 273) / t_melt;
    if (t_low < t && t < t_high) {
      int x = plot.x0 + rnd(plot.w * (t - t_low) / (t_high - t_low));
      if (plot.x0 <= x && x <= plot.x1) plot.graphics->line(x, plot.y0, x, plot.y0 + 3);
    }
    if (t >= t_low && t < t_low + step / t_melt) text_at(plot, 80, 5, console::format_integer(rnd(c), 6));
  } while (!(t > t_high) && ++steps < kMaxCelsiusSteps);
  return c - step;
}

}  // namespace

void draw_axes(const Plot& plot, const MaterialDataSet& data, double lambda_min, double lambda_max,
               bool fast_run, platform::Keyboard& keyboard) {
  plot.graphics->set_mode(plot.mode);
  reset_drawing(plot);
  draw_frame(plot);
  draw_stress_decades(plot, lambda_min, lambda_max);
  draw_stress_scale(plot, data, fast_run, keyboard);
  text_at(plot, 42, 10, fixed(lambda_max, 4, 2));
  text_at(plot, 42, 189, fixed(lambda_min, 4, 2));

  double t_low = data.variables[material::v_kor_t_low];
  double t_high = data.variables[material::v_kor_t_high];
  draw_temperature_grid(plot, t_low, t_high);
  double last_celsius = draw_celsius_scale(plot, t_low, t_high, data.parameters[material::p_t_melt]);

  text_at(plot, 70, 196, fixed(t_low, 4, 2));
  text_at(plot, 559, 196, fixed(t_high, 4, 2));
  text_at(plot, 511, 5, console::format_integer(rnd(last_celsius), 6));
  text_at(plot, 200, 196, " NORMALISED TEMPERATURE T/Tm");
  text_at(plot, 216, 5, "     TEMPERATURE  (C)     ");
  vertical_text_at(plot, 56, 32, "NORM SHEARSTRESS");
  vertical_text_at(plot, 599, 32, "STRESS   (MPa)  ");
  plot.graphics->present();
}

}  // namespace map
