#include "map/rate_grid.h"

#include <algorithm>
#include <cmath>

#include "map/grid.h"
#include "map/plot.h"

namespace map {
namespace {

constexpr int kMaxTemperatureContours = 20;
// The search samples the temperature range this finely, whatever the
// map's steps: a fall of the rate narrower than 1/200 of the range can be
// missed, and finer sampling would only cost time on large maps.
constexpr int kNodes = 201;

double log10_or_nan(double x) { return x > 0 && std::isfinite(x) ? std::log10(x) : std::nan(""); }

}  // namespace

RateGrid make_rate_grid(const material::MaterialDataSet& data) {
  using namespace material;
  const auto& v = data.variables;
  const MapGrid stress = make_grid(data);
  RateGrid g;
  g.steps = stress.steps;
  g.lambda_min = stress.lambda_min;
  g.lambda_max = stress.lambda_max;
  g.stress_low = stress.stress_low;
  g.stress_high = stress.stress_high;
  g.t_min = stress.t_min;
  g.t_max = stress.t_max;
  g.nodes = kNodes;

  double lo = log10_or_nan(v[v_kor_r_low]), hi = log10_or_nan(v[v_kor_r_high]);
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) hi = lo + 1;
  g.rho_min = lo;
  g.rho_max = hi;
  // The floor stays below the whole rate axis.
  g.rate_floor = std::min(1e-20, v[v_kor_r_low] / 10);
  if (!(g.rate_floor > 0)) g.rate_floor = 1e-20;

  const double t_melt = data.parameters[p_t_melt];
  const int count = std::clamp(rnd(v[v_kor_tnn]), 0, kMaxTemperatureContours);
  for (int k = 0; k < count; ++k) {
    double kelvin = v[v_kor_tn1] - k * v[v_kor_tnd];
    if (!(kelvin > 0)) break;
    double t = kelvin / t_melt;
    const double slack = 1e-9;
    if (t < g.t_min - slack || t > g.t_max + slack) continue;
    g.contour_kelvin.push_back(kelvin);
    g.contour_t.push_back(t);
  }
  return g;
}

}  // namespace map
