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
  nodes.mech.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const PointRate p = line.at_node(static_cast<int>(k));
    const double r = log_rate(p);
    nodes.mech[k] = p.mech;
    nodes.log_rate[k] = r;
    nodes.run_max[k] = k == 0 ? r : std::max(nodes.run_max[k - 1], r);
    nodes.run_min[k] = k == 0 ? r : std::min(nodes.run_min[k - 1], r);
  }
}

RatePoint find_temperature(const RateGrid& grid, const NodeRates& nodes, TemperatureLine& line,
                           double rho, bool exact) {
  const double first = nodes.log_rate.front();
  if (first == rho) return {RangeSide::inside, grid.t_min, nodes.mech[0]};
  const bool rising = first < rho;
  const int k = first_node_reaching(rising ? nodes.run_max : nodes.run_min, rho, rising);
  if (k >= grid.nodes) return {rising ? RangeSide::above : RangeSide::below, 0, 0};

  // The level lies between nodes k - 1 and k; f is the rate's log above it.
  double t_lo = node_temperature(grid, k - 1), f_lo = nodes.log_rate[k - 1] - rho;
  double t_hi = node_temperature(grid, k), f_hi = nodes.log_rate[k] - rho;
  if (f_hi == 0) return {RangeSide::inside, t_hi, nodes.mech[static_cast<size_t>(k)]};
  // False position on x = -1/T, in which an Arrhenius rate is a straight
  // line (on T itself where the bracket starts at 0 K). The ends keep
  // their true distances from the level; g_lo and g_hi are the ones the
  // steps use, halved at an end that stays twice (Illinois).
  const bool reciprocal = t_lo > 0;
  auto x_of = [&](double t) { return reciprocal ? -1 / t : t; };
  auto t_of = [&](double x) { return reciprocal ? -1 / x : x; };
  auto step = [&](double lo, double hi, double flo, double fhi) {
    double x = x_of(lo) - flo * (x_of(hi) - x_of(lo)) / (fhi - flo);
    double t = t_of(x);
    return t > lo && t < hi ? t : (lo + hi) / 2;
  };
  MechanismId m_lo = nodes.mech[static_cast<size_t>(k - 1)], m_hi = nodes.mech[static_cast<size_t>(k)];
  double g_lo = f_lo, g_hi = f_hi;
  if (!exact && m_lo == m_hi) return {RangeSide::inside, step(t_lo, t_hi, f_lo, f_hi), m_lo};
  int kept_side = 0;  // 1: the upper end stayed last time; -1: the lower
  for (int it = 0; it < kMaxIterations && t_hi - t_lo > kTemperatureTolerance; ++it) {
    const double t = step(t_lo, t_hi, g_lo, g_hi);
    const PointRate p = line.at(t);
    const double f = log_rate(p) - rho;
    if (std::abs(f) < 1e-12) return {RangeSide::inside, t, p.mech};
    if ((f < 0) == (f_lo < 0)) {
      t_lo = t, f_lo = g_lo = f, m_lo = p.mech;
      if (kept_side == 1) g_hi /= 2;
      kept_side = 1;
    } else {
      t_hi = t, f_hi = g_hi = f, m_hi = p.mech;
      if (kept_side == -1) g_lo /= 2;
      kept_side = -1;
    }
    // Done when the next step would move the point by less than a fifth
    // of the tolerance: the line through the bracket's ends puts the
    // crossing that close.
    if (std::abs(step(t_lo, t_hi, f_lo, f_hi) - t) < kTemperatureTolerance / 5) return {RangeSide::inside, t, p.mech};
  }
  if (std::abs(f_lo) < std::abs(f_hi)) return {RangeSide::inside, t_lo, m_lo};
  return {RangeSide::inside, t_hi, m_hi};
}

}  // namespace map
