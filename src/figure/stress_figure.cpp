// The axes of the stress/temperature figure: T/Tm along the bottom and the
// temperature in degrees Celsius along the top; log10(stress/modulus) on
// the left and the shear stress in MPa at 300 K on the right.
#include <cmath>
#include <cstdio>

#include "figure/layout.h"

namespace figure {

std::vector<Axis> stress_figure_axes(const map::MapFigure& f) {
  std::vector<Axis> axes;
  axes.push_back({Side::bottom, linear_ticks(f.x_min, f.x_max, 0.1, 0.2), "Homologous temperature, T/Tₘ"});
  axes.push_back({Side::left, decade_ticks(f.y_min, f.y_max), "Normalised shear stress, σₛ/μ"});
  axes.push_back({Side::top, celsius_ticks(f.x_min, f.x_max, f.t_melt), "Temperature (°C)"});
  const double offset = -std::log10(f.modulus_300k * 1000);
  axes.push_back({Side::right, scaled_decade_ticks(f.y_min, f.y_max, offset),
                  "Shear stress at 300 K (MPa), " + modulus_note(f)});
  return axes;
}

std::string modulus_note(const map::MapFigure& figure) {
  char text[48];
  std::snprintf(text, sizeof text, "μ = %.3g GPa", figure.modulus_300k);
  return text;
}

}  // namespace figure
