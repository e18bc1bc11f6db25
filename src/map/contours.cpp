#include "map/contours.h"

#include <cmath>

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

// Every contour searched for afresh, from the top of the axis down, each
// starting just below the one above it.
void search_all_contours(MapState& state, ColumnRates& rates) {
  for (int k = state.grid.contours; k >= 1; --k) {
    const ColumnSample& above = state.samples[k + 1];
    search_contour(state, rates, k, 1.01 * above.stress, above.stress, above.rate);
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

  for (int k = 1; k <= n; ++k) {
    ColumnSample& s = sample[k];
    s.visible = g.lambda_min <= s.stress && s.stress <= g.lambda_max;
    PointRate p = rates.at(s.stress);
    s.mech = p.mech;
    s.rate = p.rate;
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
    }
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
