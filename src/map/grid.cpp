/*
 * Builds the map's sampling grid from the material's variables: step count, temperature range and
 * step, stress range in log10 with its step, contour levels and tolerance. It also maps a
 * temperature or a log stress to a pixel column or row.
 */
#include "map/grid.h"

#include <algorithm>
#include <cmath>

#include "map/plot.h"

namespace map {

// 2.302585093 is ln 10, so this gives log10.
double log10_of(double x) { return std::log(x) / 2.302585093; }

MapGrid make_grid(const material::MaterialDataSet& data) {
  using namespace material;
  const auto& v = data.variables;
  MapGrid g;
  // With at least one step, the divisions for t_step and lambda_step always have a non-zero
  // divisor.
  g.steps = std::clamp(rnd(v[v_kor_stn]), 1, 32767);
  g.t_min = v[v_kor_t_low];
  g.t_max = v[v_kor_t_high];
  g.t_step = (g.t_max - g.t_min) / g.steps;
  g.stress_low = v[v_kor_sy_low];
  g.stress_high = v[v_kor_sy_high];
  g.lambda_min = log10_of(v[v_kor_sy_low]);
  g.lambda_max = log10_of(v[v_kor_sy_high]);
  g.lambda_step = (g.lambda_max - g.lambda_min) / g.steps;

  g.contours = std::clamp(rnd(v[v_kor_cnn]), 0, kMaxContours);
  double factor = v[v_kor_cn_factor];
  // level[0] lies one factor below KorCn1, so level[1] is the first contour. For example, 0.1 with
  // factor 10 gives level[0] 0.01 and level[1] 0.1.
  g.level[0] = v[v_kor_cn1] / factor;
  for (int i = 1; i <= kMaxContours; ++i) g.level[i] = g.level[i - 1] * factor;
  g.tolerance = std::sqrt(factor);
  // The floor sits below the lowest level, so that every contour can be
  // reached by a rate the physics reports.
  g.rate_floor = g.level[0] < 1e-20 ? g.level[0] : 1e-20;
  return g;
}

int column_x(const MapGrid& grid, double t, int width) {
  return rnd(width * (t - grid.t_min) / (grid.t_max - grid.t_min));
}

int stress_y(const MapGrid& grid, double lambda, int height) {
  // The row grows downwards, so lambda_max maps to 0 and lambda_min to height.
  return rnd(height * (1 - (lambda - grid.lambda_min) / (grid.lambda_max - grid.lambda_min)));
}

}  // namespace map
