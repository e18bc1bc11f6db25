#include "map/rate_axes.h"

#include <cmath>
#include <cstdio>

namespace map {
namespace {

constexpr double kSlack = 1e-9;  // a limit this close to a decade is on it

// Pixel positions of a decimal logarithm on the two axes.
int stress_x(const Plot& plot, const RateGrid& g, double lambda) {
  return plot.x0 + rnd(plot.w * (lambda - g.lambda_min) / (g.lambda_max - g.lambda_min));
}
int rate_y(const Plot& plot, const RateGrid& g, double rho) {
  return plot.y1 - rnd(plot.h * (rho - g.rho_min) / (g.rho_max - g.rho_min));
}

// A text centred on pixel column x, its middle at text row y.
void centred_text(const Plot& plot, int x, double y, const std::string& text) {
  int left = x - plot.graphics->text_width(text) / 2;
  plot.graphics->write_text(left, rnd(plot.sy * y), text);
}

// "0.01", "1", "1000": a decade of MPa.
std::string mpa_text(int exponent) {
  char text[32];
  if (exponent < -4 || exponent > 5) return decade_text(exponent);
  std::snprintf(text, sizeof text, "%.*f", exponent < 0 ? -exponent : 0, std::pow(10.0, exponent));
  return text;
}

}  // namespace

std::vector<int> decades_between(double lo, double hi, int limit) {
  std::vector<int> out;
  if (!(std::isfinite(lo) && std::isfinite(hi))) return out;
  for (double d = std::ceil(lo - kSlack); d <= hi + kSlack && static_cast<int>(out.size()) < limit; ++d)
    out.push_back(static_cast<int>(d));
  return out;
}

std::string decade_text(int exponent) { return "1E" + std::to_string(exponent); }

void draw_rate_axes(const Plot& plot, const RateGrid& g, double modulus_300k) {
  platform::Graphics& gr = *plot.graphics;
  gr.set_mode(plot.mode);
  reset_drawing(plot);
  gr.line(plot.x0, plot.y0, plot.x1, plot.y0);
  gr.line(plot.x1, plot.y0, plot.x1, plot.y1);
  gr.line(plot.x1, plot.y1, plot.x0, plot.y1);
  gr.line(plot.x0, plot.y1, plot.x0, plot.y0);

  for (int d : decades_between(g.lambda_min, g.lambda_max)) {
    int x = stress_x(plot, g, d);
    gr.line(x, plot.y0, x, plot.y1);
    centred_text(plot, x, 196, decade_text(d));
  }
  for (int d : decades_between(g.rho_min, g.rho_max)) {
    int y = rate_y(plot, g, d);
    gr.line(plot.x0, y, plot.x1, y);
    std::string text = decade_text(d);
    gr.write_text(plot.x0 - 4 - gr.text_width(text), y, text);
  }
  // The stress in MPa at 300 K: log10(MPa) = lambda + log10(1000 mu).
  const double shift = std::log10(modulus_300k * 1000);
  for (int d : decades_between(g.lambda_min + shift, g.lambda_max + shift)) {
    int x = stress_x(plot, g, d - shift);
    gr.line(x, plot.y0, x, plot.y0 + 4);
    centred_text(plot, x, 5, mpa_text(d));
  }
  text_at(plot, 2, 5, "MPa,300K");
  text_at(plot, 2, 196, "s/mu");
  vertical_text_at(plot, 8, 40, "STRAIN RATE  1/s");
  gr.present();
}

}  // namespace map
