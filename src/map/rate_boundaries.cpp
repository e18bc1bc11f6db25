#include "map/rate_boundaries.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "physics/rates.h"

namespace map {
namespace {

constexpr int kBisections = 7;  // a boundary within 1/128 of a cell side
constexpr int kAbove = physics::kMechanismCount, kBelow = kAbove + 1;

int class_of(const RatePoint& p) {
  if (p.side == RangeSide::above) return kAbove;
  if (p.side == RangeSide::below) return kBelow;
  return p.mech;
}

struct SidePoint {
  double u = 0, v = 0;
  bool range_edge = false;  // the edge of the range crosses here
};

class BoundaryFinder {
 public:
  BoundaryFinder(const RateField& f, physics::MapConstants& map)
      : f_(f), g_(f.grid), map_(map), needs_(physics::rates_for_groups(map.groups)) {}

  // Where the fields of points a and b differ on the side between them.
  SidePoint cross(int ia, int ja, int ib, int jb) {
    const RatePoint &a = f_.at(ia, ja), &b = f_.at(ib, jb);
    const bool vertical = ia == ib;
    if (a.side != RangeSide::inside || b.side != RangeSide::inside) {
      const RangeSide side = a.side != RangeSide::inside ? a.side : b.side;
      const std::vector<double>& edge = side == RangeSide::above ? f_.edge_above : f_.edge_below;
      double s = 0.5;
      if (a.side == RangeSide::inside || b.side == RangeSide::inside) {
        if (vertical) {
          s = (edge[static_cast<size_t>(ia)] - row_rate(g_, ja)) / (row_rate(g_, jb) - row_rate(g_, ja));
        } else {
          double ea = edge[static_cast<size_t>(ia)], eb = edge[static_cast<size_t>(ib)];
          if (ea != eb) s = (row_rate(g_, ja) - ea) / (eb - ea);
        }
        if (!std::isfinite(s)) s = 0.5;
      }
      return at(ia, ja, ib, jb, std::clamp(s, 0.0, 1.0), true);
    }
    // Both inside: bisect on the temperature. Up a column the rate at the
    // stress of the column places the crossing exactly; across a row the
    // path between the two points is taken as straight in (stress, T).
    const double la = column_stress(g_, ia), lb = column_stress(g_, ib);
    double lo = 0, hi = 1;
    for (int k = 0; k < kBisections; ++k) {
      double s = (lo + hi) / 2;
      MechanismId m = rates_at(la + s * (lb - la), a.t + s * (b.t - a.t)).dominant;
      (m == a.mech ? lo : hi) = s;
    }
    double s = (lo + hi) / 2;
    if (vertical) {
      physics::RateResult r = rates_at(la, a.t + s * (b.t - a.t));
      double v = (std::log10(r.total) - row_rate(g_, ja)) / (row_rate(g_, jb) - row_rate(g_, ja));
      if (std::isfinite(v)) s = std::clamp(v, 0.0, 1.0);
    }
    return at(ia, ja, ib, jb, s, false);
  }

 private:
  static SidePoint at(int ia, int ja, int ib, int jb, double s, bool edge) {
    return {ia + s * (ib - ia), ja + s * (jb - ja), edge};
  }
  // The total rate and the dominant mechanism at a stress and temperature.
  physics::RateResult rates_at(double lambda, double t) {
    return physics::mechanism_rates(map_, physics::prepare_temperature(map_, t), lambda, needs_);
  }
  const RateField& f_;
  const RateGrid& g_;
  physics::MapConstants& map_;
  physics::RateNeeds needs_;  // what the total and the dominant mechanism need
};

// A dashed line whose dashes are set by the position along its longer
// axis (kDashOn pixels lit, kDashOff dark), not by where it starts: a
// boundary made of many short pieces is dashed as one line would be.
void draw_dashed_by_position(platform::Graphics& g, double x1, double y1, double x2, double y2) {
  const bool along_x = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const double c1 = along_x ? x1 : y1, c2 = along_x ? x2 : y2;
  const int n = std::max(1, static_cast<int>(std::ceil(std::abs(c2 - c1))));
  const int period = platform::kDashOn + platform::kDashOff;
  int start = -1;  // the first step of the dash being drawn
  for (int k = 0; k <= n; ++k) {
    bool on = false;
    if (k < n) {
      double c = c1 + (c2 - c1) * (k + 0.5) / n;
      on = ((static_cast<int>(std::floor(c)) % period) + period) % period < platform::kDashOn;
    }
    if (on && start < 0) start = k;
    if (!on && start >= 0) {
      double s0 = static_cast<double>(start) / n, s1 = static_cast<double>(k) / n;
      g.line(rnd(x1 + (x2 - x1) * s0), rnd(y1 + (y2 - y1) * s0), rnd(x1 + (x2 - x1) * s1),
             rnd(y1 + (y2 - y1) * s1));
      start = -1;
    }
  }
}

}  // namespace

std::vector<GridSegment> field_boundaries(const RateField& field, physics::MapConstants& map) {
  std::vector<GridSegment> out;
  const int n = field.grid.steps;
  BoundaryFinder finder(field, map);
  // Each side is shared by two cells: its crossing is found once. The
  // cells go strip by strip between two columns, so only the sides of one
  // strip and the column on its left are kept.
  using Side = std::optional<SidePoint>;
  std::vector<Side> left(static_cast<size_t>(n)), right(static_cast<size_t>(n)), across(static_cast<size_t>(n) + 1);

  for (int i = 0; i + 1 < field.columns; ++i) {
    std::swap(left, right);
    if (i == 0) std::fill(left.begin(), left.end(), Side{});
    std::fill(right.begin(), right.end(), Side{});
    std::fill(across.begin(), across.end(), Side{});
    for (int j = 0; j < n; ++j) {
      const int c00 = class_of(field.at(i, j)), c10 = class_of(field.at(i + 1, j));
      const int c11 = class_of(field.at(i + 1, j + 1)), c01 = class_of(field.at(i, j + 1));
      if (c00 == c10 && c10 == c11 && c11 == c01) continue;
      std::vector<SidePoint> fields, edges;
      auto add = [&](std::optional<SidePoint>& cache, int ca, int cb, int ia, int ja, int ib, int jb) {
        if (ca == cb) return;
        if (!cache) cache = finder.cross(ia, ja, ib, jb);
        (cache->range_edge ? edges : fields).push_back(*cache);
      };
      const size_t row = static_cast<size_t>(j);
      add(across[row], c00, c10, i, j, i + 1, j);
      add(right[row], c10, c11, i + 1, j, i + 1, j + 1);
      add(across[row + 1], c01, c11, i, j + 1, i + 1, j + 1);
      add(left[row], c00, c01, i, j, i, j + 1);
      if (fields.empty()) continue;
      SidePoint centre;
      if (!edges.empty()) {
        // The boundaries end on the edge of the range.
        centre = edges.size() >= 2 ? SidePoint{(edges[0].u + edges[1].u) / 2, (edges[0].v + edges[1].v) / 2}
                                   : edges[0];
      } else if (fields.size() == 2) {
        out.push_back({fields[0].u, fields[0].v, fields[1].u, fields[1].v});
        continue;
      } else {
        for (const SidePoint& p : fields) centre.u += p.u / fields.size(), centre.v += p.v / fields.size();
      }
      for (const SidePoint& p : fields) out.push_back({p.u, p.v, centre.u, centre.v});
    }
  }
  return out;
}

std::vector<GridSegment> range_edges(const RateField& field) {
  std::vector<GridSegment> out;
  const RateGrid& g = field.grid;
  const double span = g.rho_max - g.rho_min;
  for (const std::vector<double>* edge : {&field.edge_above, &field.edge_below})
    for (int i = 0; i + 1 < field.columns; ++i) {
      // An edge far off the axis (an overflowing rate is infinite) is held
      // just beyond it, so that its steep parts are still drawn.
      auto v = [&](int k) {
        return std::clamp(((*edge)[static_cast<size_t>(k)] - g.rho_min) / span * g.steps, -1.0, g.steps + 1.0);
      };
      double v1 = v(i), v2 = v(i + 1);
      if (!std::isnan(v1) && !std::isnan(v2)) out.push_back({double(i), v1, double(i + 1), v2});
    }
  return out;
}

bool clip_to_area(double& x1, double& y1, double& x2, double& y2, double w, double h) {
  // Liang-Barsky against 0..w, 0..h.
  double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x1, w - x1, y1, h - y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    double r = q[k] / p[k];
    if (p[k] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
  x1 = ax, y1 = ay;
  return true;
}

void draw_grid_segments(const Plot& plot, const RateGrid& grid, const std::vector<GridSegment>& segments,
                        bool boundary) {
  platform::Graphics& g = *plot.graphics;
  const double sx = plot.w / static_cast<double>(grid.steps), sy = plot.h / static_cast<double>(grid.steps);
  g.set_viewport(plot.x0, plot.y0, plot.x1, plot.y1, true);
  for (const GridSegment& s : segments) {
    double x1 = s.u1 * sx, y1 = plot.h - s.v1 * sy, x2 = s.u2 * sx, y2 = plot.h - s.v2 * sy;
    if (!std::isfinite(x1 + y1 + x2 + y2) || !clip_to_area(x1, y1, x2, y2, plot.w, plot.h)) continue;
    g.set_line_style(platform::LineStyle::solid, platform::kThickWidth);
    if (boundary)
      draw_dashed_by_position(g, x1, y1, x2, y2);
    else
      g.line(rnd(x1), rnd(y1), rnd(x2), rnd(y2));
    g.set_line_style(platform::LineStyle::solid, platform::kNormalWidth);
  }
  g.set_viewport(0, 0, plot.max_x, plot.max_y, true);
}

}  // namespace map
