#include "map/temperature_search.h"

#include <algorithm>
#include <cmath>

namespace map {
namespace {

constexpr int kMaxIterations = 60;

double log_rate(const PointRate& p) { return std::log10(p.rate); }

// The first node at which the running extreme reaches rho.
int first_node_reaching(const std::vector<double>& run, double rho, bool rising) {
  auto it = rising ? std::lower_bound(run.begin(), run.end(), rho)
                   : std::lower_bound(run.begin(), run.end(), rho, std::greater<double>());
  return static_cast<int>(it - run.begin());
}

}  // namespace

void sample_nodes(const RateGrid& grid, TemperatureLine& line, NodeRates& nodes) {
  const size_t n = static_cast<size_t>(grid.nodes);
  nodes.log_rate.resize(n);
  nodes.run_max.resize(n);
  nodes.run_min.resize(n);
  for (size_t k = 0; k < n; ++k) {
    double r = log_rate(line.at_node(static_cast<int>(k)));
    nodes.log_rate[k] = r;
    nodes.run_max[k] = k == 0 ? r : std::max(nodes.run_max[k - 1], r);
    nodes.run_min[k] = k == 0 ? r : std::min(nodes.run_min[k - 1], r);
  }
}

RatePoint find_temperature(const RateGrid& grid, const NodeRates& nodes, TemperatureLine& line,
                           double rho) {
  const double first = nodes.log_rate.front();
  if (first == rho) return {RangeSide::inside, grid.t_min, line.at_node(0).mech};
  const bool rising = first < rho;
  const int k = first_node_reaching(rising ? nodes.run_max : nodes.run_min, rho, rising);
  if (k >= grid.nodes) return {rising ? RangeSide::above : RangeSide::below, 0, 0};

  // The level lies between nodes k - 1 and k; f is the rate's log above it.
  double t_lo = node_temperature(grid, k - 1), f_lo = nodes.log_rate[k - 1] - rho;
  double t_hi = node_temperature(grid, k), f_hi = nodes.log_rate[k] - rho;
  if (f_hi == 0) return {RangeSide::inside, t_hi, line.at_node(k).mech};
  // The ends keep their true distances from the level; g_lo and g_hi are
  // the ones false position uses, halved at an end that stays twice.
  PointRate p_lo = line.at_node(k - 1), p_hi = line.at_node(k);
  double g_lo = f_lo, g_hi = f_hi;
  int kept_side = 0;  // 1: the upper end stayed last time; -1: the lower
  for (int it = 0; it < kMaxIterations && t_hi - t_lo > kTemperatureTolerance; ++it) {
    double t = t_lo - g_lo * (t_hi - t_lo) / (g_hi - g_lo);
    if (!(t > t_lo && t < t_hi)) t = (t_lo + t_hi) / 2;
    PointRate p = line.at(t);
    double f = log_rate(p) - rho;
    if (std::abs(f) < 1e-12) return {RangeSide::inside, t, p.mech};
    if ((f < 0) == (f_lo < 0)) {
      t_lo = t, f_lo = g_lo = f, p_lo = p;
      if (kept_side == 1) g_hi /= 2;
      kept_side = 1;
    } else {
      t_hi = t, f_hi = g_hi = f, p_hi = p;
      if (kept_side == -1) g_lo /= 2;
      kept_side = -1;
    }
  }
  if (std::abs(f_lo) < std::abs(f_hi)) return {RangeSide::inside, t_lo, p_lo.mech};
  return {RangeSide::inside, t_hi, p_hi.mech};
}

}  // namespace map
