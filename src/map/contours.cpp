#include "map/contours.h"

#include <array>
#include <cmath>
#include <optional>

#include "map/map_trace.h"

namespace map {
namespace {

// Whether `level` lies strictly between a and b, in either order.
bool strictly_between(double level, double a, double b) {
  return (a < level && level < b) || (b < level && level < a);
}

// Stress, mechanism and rate of one sample into another; the flags stay.
void take_point(ColumnSample& to, const ColumnSample& from) {
  to.stress = from.stress;
  to.mech = from.mech;
  to.rate = from.rate;
}

void set_marks_from_stress(MapState& state) {
  const MapGrid& g = state.grid;
  for (int k = g.contours; k >= 1; --k)
    state.marks[k] = (state.samples[k].stress - g.lambda_min) / (g.lambda_max - g.lambda_min);
}

// A point of the current column's stress axis whose rate is known.
struct AxisPoint {
  double stress;
  double rate;
  MechanismId mech;
};

// Where log(rate) reaches log(level) on the straight line between two
// points: exact where the rate follows a power of the stress.
double log_interpolate(const AxisPoint& lo, const AxisPoint& hi, double level) {
  return lo.stress + (hi.stress - lo.stress) * (std::log(level) - std::log(lo.rate)) /
                         (std::log(hi.rate) - std::log(lo.rate));
}

// The search above stops when the rate is within the tolerance factor of
// the level. Where the rate rises steeply with the stress that is close,
// but where it is merely proportional to the stress (diffusional flow) a
// factor of sqrt(10) is half a decade of stress: several stress steps. So
// every tracked contour is then settled between the nearest points of the
// column that bracket its level, by interpolating log(rate) against the
// stress, which is exact within one field and converges fast across a
// field edge, until it lies within a small part of a stress step.
// `fresh` flags the samples evaluated in this column; the sample keeps an
// evaluated point, so its mechanism is the one at its stress.
using FreshSamples = std::array<bool, kMaxContours + 2>;

void settle_contour(MapState& state, ColumnRates& rates, int k, const FreshSamples& fresh) {
  constexpr int kMaxEvaluations = 12;
  const MapGrid& g = state.grid;
  const double c = g.level[k];
  const double close = 0.1 * g.lambda_step;  // near enough to the crossing
  ColumnSample& s = state.samples[k];

  std::optional<AxisPoint> lo, hi;
  auto consider = [&](const AxisPoint& p) {
    if (!(p.rate > 0) || p.stress < g.lambda_min || p.stress > g.lambda_max) return;
    if (p.rate < c && (!lo || p.stress > lo->stress)) lo = p;
    if (p.rate > c && (!hi || p.stress < hi->stress)) hi = p;
  };
  for (int i = 0; i <= g.contours + 1; ++i)
    if (fresh[i] && i != k) consider({state.samples[i].stress, state.samples[i].rate, state.samples[i].mech});
  const AxisPoint own{s.stress, s.rate, s.mech};
  consider(own);
  // No bracket on the axis, or one that is not in order (the rate does
  // not rise with the stress there): the search's point stays.
  if (!lo || !hi || lo->stress >= hi->stress) return;

  auto take = [&](const AxisPoint& p) {
    s.stress = p.stress;
    s.rate = p.rate;
    s.mech = p.mech;
  };
  double estimate = log_interpolate(*lo, *hi, c);
  // The search's own point may already be close enough: a quarter of a
  // step from the interpolated crossing leaves it well inside its step.
  if ((own.stress == lo->stress || own.stress == hi->stress) &&
      std::abs(estimate - own.stress) <= 0.25 * g.lambda_step)
    return;
  int same_side = 0;  // evaluations in a row that moved the same end
  bool last_low = false;
  for (int count = 0; count < kMaxEvaluations; ++count) {
    if (hi->stress - lo->stress <= close) break;
    // Where the rate jumps at a field edge, interpolation creeps towards
    // the jump from one side: halve the bracket instead.
    if (same_side >= 2) estimate = (lo->stress + hi->stress) / 2;
    const PointRate r = rates.at(estimate);
    const AxisPoint p{estimate, r.rate, r.mech};
    take(p);
    if (r.rate == c) return;
    const bool low = r.rate < c;
    (low ? lo : hi) = p;
    same_side = count > 0 && low == last_low ? same_side + 1 : 1;
    last_low = low;
    const double next = log_interpolate(*lo, *hi, c);
    if (std::abs(next - estimate) <= close) return;
    estimate = next;
  }
  // Out of evaluations or the bracket is narrow: its nearer end.
  take(std::abs(estimate - lo->stress) <= std::abs(hi->stress - estimate) ? *lo : *hi);
}

// Every contour searched for afresh, from the top of the axis down, each
// starting just below the one above it, then settled.
void search_all_contours(MapState& state, ColumnRates& rates) {
  const int n = state.grid.contours;
  FreshSamples fresh{};
  fresh[0] = fresh[n + 1] = true;
  for (int k = n; k >= 1; --k) {
    const ColumnSample& above = state.samples[k + 1];
    search_contour(state, rates, k, 1.01 * above.stress, above.stress, above.rate);
    settle_contour(state, rates, k, fresh);
    fresh[k] = true;
  }
}

}  // namespace

void locate_contours(MapState& state, ColumnRates& rates, platform::TextWriter* trace) {
  const MapGrid& g = state.grid;
  ColumnSamples& sample = state.samples;
  ContourMarks& mark = state.marks;
  const int n = g.contours;
  const double q = g.tolerance;
  const double span = g.lambda_max - g.lambda_min;
  const double phi = g.lambda_step / span;  // one stress step as a fraction of the axis

  ColumnSample& top = sample[n + 1];
  ColumnSample& bottom = sample[0];
  PointRate at_top = rates.at(g.lambda_max);
  top.stress = g.lambda_max;
  top.mech = at_top.mech;
  PointRate at_bottom = rates.at(g.lambda_min);
  bottom.stress = g.lambda_min;
  bottom.mech = at_bottom.mech;

  double r_prev = 0, f_prev = 0;
  for (int step = g.steps; step >= 1; --step) {
    const double lambda = (step - 0.5) * g.lambda_step + g.lambda_min;
    const PointRate p = rates.at(lambda);
    const double r = p.rate;
    const double f = (lambda - g.lambda_min) / span;
    for (int i = 1; i <= n; ++i) {
      const double c = g.level[i];
      ColumnSample& s = sample[i];
      if (c / q <= r && c * q > r) {
        // In this step's band: nudged towards the level, up if the step's
        // rate is below it.
        s.mech = p.mech;
        s.stress = lambda;
        mark[i] = f;
        if (r != 0) {
          double delta = 0.3 * phi * (c / r) / q;
          mark[i] = r < c ? f + delta : f - delta;
        }
      } else if (c * q < r_prev && c / q > r) {
        // Jumped over between the step above and this one.
        s.mech = p.mech;
        s.stress = lambda;
        if (r_prev != 0 && r != 0)
          mark[i] = f_prev - (std::log(r_prev) - std::log(c)) * phi / (std::log(r_prev) - std::log(r));
        else
          mark[i] = f_prev - 0.5 * phi;
      } else if (r <= at_bottom.rate) {
        s.mech = bottom.mech;
        s.stress = bottom.stress;
      } else if (r >= at_top.rate) {
        s.mech = top.mech;
        s.stress = top.stress;
      }
    }
    r_prev = r;
    f_prev = f;
  }

  for (int i = n - 1; i >= 1; --i)
    if (mark[i] <= 0) sample[i].mech = sample[i + 1].mech;
  for (int i = 1; i <= n; ++i)
    if (sample[i].stress < sample[i - 1].stress) sample[i] = sample[n + 1];

  if (trace) write_contour_table(*trace, state);
}

void track_contours(MapState& state, ColumnRates& rates, int j, double t) {
  const MapGrid& g = state.grid;
  ColumnSamples& sample = state.samples;
  const int n = g.contours;
  ColumnSample& top = sample[n + 1];
  ColumnSample& bottom = sample[0];

  PointRate at_top = rates.at(g.lambda_max);
  top.stress = g.lambda_max;
  top.mech = at_top.mech;
  top.rate = at_top.rate;
  PointRate at_bottom = rates.at(g.lambda_min);
  bottom.stress = g.lambda_min;
  bottom.mech = at_bottom.mech;
  bottom.rate = at_bottom.rate;

  const double middle = (g.lambda_min + g.lambda_max) / 2;
  if (t <= 0) {
    // At 0 K every rate jumps at the 0 K flow stress: all contours lie there.
    PointRate p = rates.at(middle);
    double flow_stress = p.lambda0.value_or(middle);
    for (int k = 1; k <= n; ++k) {
      sample[k].stress = flow_stress;
      sample[k].mech = p.mech;
      sample[k].rate = g.level[k];
      sample[k].visible = true;
    }
    set_marks_from_stress(state);
    return;
  }
  if (j == 0) {
    PointRate p = rates.at(middle);
    for (int k = 1; k <= n; ++k) {
      sample[k].stress = middle;
      sample[k].mech = p.mech;
      sample[k].rate = p.rate;
      sample[k].visible = true;
    }
    search_all_contours(state, rates);
    set_marks_from_stress(state);
    return;
  }
  if (j == 1 && g.t_min <= 0) {
    // The column before was at 0 K, where the contours tell nothing.
    search_all_contours(state, rates);
    set_marks_from_stress(state);
    return;
  }

  FreshSamples fresh{};  // evaluated in this column
  fresh[0] = fresh[n + 1] = true;
  for (int k = 1; k <= n; ++k) {
    ColumnSample& s = sample[k];
    s.visible = g.lambda_min <= s.stress && s.stress <= g.lambda_max;
    PointRate p = rates.at(s.stress);
    s.mech = p.mech;
    s.rate = p.rate;
    fresh[k] = s.visible;
  }
  // A contour off the axis stands for the field next to it.
  for (int k = n; k >= 1; --k)
    if (!sample[k].visible) sample[k].mech = sample[k + 1].mech;
  for (int k = 1; k <= n; ++k)
    if (!sample[k].visible) sample[k].mech = sample[k - 1].mech;

  for (int k = 1; k <= n; ++k) {
    ColumnSample& s = sample[k];
    if (!s.visible) continue;
    const double c = g.level[k];
    int i = n;
    while (i > 0 && !(sample[i].rate <= c)) --i;
    if (c <= bottom.rate) {
      take_point(s, bottom);  // on the bottom edge
    } else if (c >= top.rate) {
      take_point(s, top);  // on the top edge
    } else if (c == sample[i].rate) {
      take_point(s, sample[i]);
    } else if (c > sample[i].rate) {
      // Sample i + 1 lies above the level (or is the top), so the start lies
      // between the two.
      const ColumnSample& lo = sample[i];
      const ColumnSample& hi = sample[i + 1];
      double start = lo.stress + (hi.stress - lo.stress) * (c - lo.rate) / (hi.rate - lo.rate);
      search_contour(state, rates, k, start, lo.stress, lo.rate);
      settle_contour(state, rates, k, fresh);
    }
    state.marks[k] = (s.stress - g.lambda_min) / (g.lambda_max - g.lambda_min);
  }

  // A contour that left the axis in an earlier column comes back where
  // its level lies between the rates at the axis ends again; without
  // this it would stay at its last mark for the rest of the map.
  for (int k = 1; k <= n; ++k) {
    ColumnSample& s = sample[k];
    const double c = g.level[k];
    if (s.visible || !(bottom.rate < c && c < top.rate)) continue;
    take_point(s, bottom);  // a start below the level
    settle_contour(state, rates, k, fresh);
    s.visible = true;
    state.marks[k] = (s.stress - g.lambda_min) / (g.lambda_max - g.lambda_min);
  }
}

void search_contour(MapState& state, ColumnRates& rates, int k, double start, double s0,
                    double r0) {
  constexpr int kMaxEvaluations = 13;
  const MapGrid& g = state.grid;
  ColumnSample& s = state.samples[k];
  const ColumnSample& bottom = state.samples[0];
  const ColumnSample& top = state.samples[g.contours + 1];
  const double c = g.level[k];
  double x = start;
  double growth = 1.0;  // of the step factor when nothing brackets the level
  int count = 0;
  double ratio = 0;
  do {
    PointRate p = rates.at(x);
    const double r = p.rate;
    s.mech = p.mech;
    ratio = r / c;
    if (ratio < 1.0) ratio = 1 / ratio;
    ++count;
    if (strictly_between(c, r, r0)) {
      s.stress = x;
      s.rate = r;
      x = interval_step(g, c, s0, r0, x, r);
    } else if (strictly_between(c, r, s.rate)) {
      // Bracketed by this point and the one before.
      s0 = s.stress;
      r0 = s.rate;
      s.stress = x;
      s.rate = r;
      x = interval_step(g, c, s0, r0, x, r);
    } else {
      s0 = s.stress;
      r0 = s.rate;
      s.stress = x;
      s.rate = r;
      if (r > c && c > bottom.rate) {
        x = (5 * x + bottom.stress) / 6;  // a sixth of the way to the bottom
      } else if (r < c && c < top.rate) {
        x = (5 * x + top.stress) / 6;
      } else {
        // The level is off the axis: step outwards by a shrinking factor.
        // lambda is negative on the usual axes, so multiplying lowers it.
        double h = 1 + growth;
        growth /= 1.3;
        x = r > c ? x * h : x / h;
      }
    }
  } while (!(ratio < g.tolerance) && count < kMaxEvaluations);
  s.converged = count < kMaxEvaluations;
}

double interval_step(const MapGrid& grid, double level, double s0, double r0, double s, double r) {
  const double first = grid.level[1], last = grid.level[grid.contours];
  auto inside = [&](double rate) { return first < rate && rate < last; };
  if (inside(r0) && inside(r)) return s0 + (s - s0) * ((level - r0) / (r - r0));
  return (s + s0) / 2;
}

void draw_contour_segments(MapState& state, const Plot& plot, int xc, int xp) {
  const MapGrid& g = state.grid;
  const double w = plot.w, h = plot.h;
  auto y_of = [&](double mark) { return mark == 0 ? plot.h : rnd(h * (1 - mark)); };
  for (int i = 1; i <= g.contours; ++i) {
    double& mark = state.marks[i];
    if (mark < 1.0 / g.steps) mark = 0;
    int yc = y_of(mark);
    int yp = y_of(state.previous_marks[i]);
    // The top right quarter is the information box's.
    if (xc >= 3 * w / 4 && yc <= h / 4) continue;
    plot.graphics->line(xc, yc, xp, yp);
  }
}

}  // namespace map
