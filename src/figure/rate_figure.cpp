// The axes of the strain-rate/stress figure: log10(stress/modulus) along
// the bottom with the shear stress in MPa at 300 K along the top, and the
// log10 of the shear strain rate on the left (and, unnumbered, the right).
#include <cmath>

#include "figure/layout.h"

namespace figure {

std::vector<Axis> rate_figure_axes(const map::MapFigure& f) {
  std::vector<Axis> axes;
  const int every = f.x_max - f.x_min > 8 ? 2 : 1;
  axes.push_back({Side::bottom, decade_ticks(f.x_min, f.x_max, every), "Normalised shear stress, σₛ/μ"});
  const int rate_every = f.y_max - f.y_min > 12 ? 2 : 1;
  axes.push_back({Side::left, decade_ticks(f.y_min, f.y_max, rate_every), "Shear strain rate (s⁻¹)"});
  const double offset = -std::log10(f.modulus_300k * 1000);
  axes.push_back({Side::top, scaled_decade_ticks(f.x_min, f.x_max, offset),
                  "Shear stress at 300 K (MPa), " + modulus_note(f)});
  std::vector<Tick> right = decade_ticks(f.y_min, f.y_max, rate_every);
  for (Tick& t : right) t.label.clear();
  axes.push_back({Side::right, right, ""});
  return axes;
}

}  // namespace figure
