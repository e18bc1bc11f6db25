#include "map/boundaries.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "map/map_trace.h"

namespace map {
namespace {

constexpr const char* kFirstPassOverflow = "Too many boundaries found on first pass";
constexpr const char* kRefinementOverflow = "Too many boundaries found on interpolation";

void take_end(ColumnSample& sample, const ColumnSample& end) {
  sample.stress = end.stress;
  sample.mech = end.mech;
  sample.rate = end.rate;
}

BoundaryRecord bracket(const ColumnSample& lo, const ColumnSample& hi) {
  return {hi.stress, hi.mech, lo.stress, lo.mech, (hi.stress + lo.stress) / 2};
}

// Whether the middle of a bracket still lies strictly inside it: a bracket
// of adjacent doubles (possible only with a degenerate stress axis) cannot
// be halved any more.
bool can_halve(const BoundaryRecord& b) {
  double lo = std::min(b.lo_stress, b.hi_stress), hi = std::max(b.lo_stress, b.hi_stress);
  return lo < b.mid_stress && b.mid_stress < hi;
}

// A third mechanism m at `probe` inside record k: record k ends at the
// probe, and a new record k + 1 takes the part above it. A full table
// loses its uppermost record; splitting record 20 of a full table loses
// the new upper part itself.
void split(BoundaryTable& table, int k, double probe, MechanismId m, const Plot& plot,
           platform::TextWriter* trace) {
  if (table.count == kMaxBoundaries)
    show_map_message(plot, kRefinementOverflow, trace);
  else
    ++table.count;
  BoundaryRecord& b = table.record[k];
  if (k < kMaxBoundaries) {
    for (int i = table.count - 1; i >= k + 1; --i) table.record[i + 1] = table.record[i];
    BoundaryRecord& upper = table.record[k + 1];
    upper.lo_stress = probe;
    upper.lo_mech = m;
    upper.hi_stress = b.hi_stress;
    upper.hi_mech = b.hi_mech;
    upper.mid_stress = (upper.hi_stress + upper.lo_stress) / 2;
  }
  b.hi_stress = probe;
  b.hi_mech = m;
}

bool same_fields(const BoundaryRecord& a, const BoundaryRecord& b) {
  return a.lo_mech == b.lo_mech && a.hi_mech == b.hi_mech;
}

// The record of `table` between the same two fields as `b` that lies
// nearest to it; 0 if there is none.
int nearest_same(const BoundaryTable& table, const BoundaryRecord& b) {
  int found = 0;
  for (int k = 1; k <= table.count; ++k)
    if (same_fields(table.record[k], b) &&
        (found == 0 ||
         std::abs(table.record[k].mid_stress - b.mid_stress) < std::abs(table.record[found].mid_stress - b.mid_stress)))
      found = k;
  return found;
}

// A boundary that goes on between the same two fields is joined to its
// nearest namesake in the column before, and to nothing else. Only where a
// field comes in or goes out are boundaries joined by one field they share:
// a boundary with no namesake before is joined to the nearest boundary
// before, itself with no namesake now, that shares its lower field, and to
// the nearest that shares its upper field, unless a boundary that goes on
// lies between the two (the join would cross it). Joining every pair that shares
// a field, as once done, joined the boundaries of a field that ends between
// two columns (an island, a band) to unrelated boundaries far below or
// above: long false vertical lines.
void join_to_previous_column(const MapState& state, const Plot& plot) {
  const MapGrid& g = state.grid;
  const BoundaryTable& now = state.boundaries;
  const BoundaryTable& before = state.previous_boundaries;
  auto join = [&](const BoundaryRecord& p, const BoundaryRecord& b) {
    draw_boundary_segment(*plot.graphics, state.previous_x, stress_y(g, p.mid_stress, plot.h), state.x,
                          stress_y(g, b.mid_stress, plot.h));
  };
  // Each record's namesake in the other column (0: none): found once.
  std::array<int, kMaxBoundaries + 1> namesake_before{}, namesake_now{};
  for (int k = 1; k <= now.count; ++k) namesake_before[k] = nearest_same(before, now.record[k]);
  for (int k = 1; k <= before.count; ++k) namesake_now[k] = nearest_same(now, before.record[k]);
  // Whether a boundary that goes on from one column to the other lies
  // strictly between the heights a and b.
  auto crosses_going_on = [&](double a, double b) {
    const double low = std::min(a, b), high = std::max(a, b);
    auto between = [&](double m) { return low < m && m < high; };
    for (int i = 1; i <= before.count; ++i)
      if (namesake_now[i] != 0 && between(before.record[i].mid_stress)) return true;
    for (int i = 1; i <= now.count; ++i)
      if (namesake_before[i] != 0 && between(now.record[i].mid_stress)) return true;
    return false;
  };

  for (int k = 1; k <= now.count; ++k) {
    const BoundaryRecord& b = now.record[k];
    if (namesake_before[k] != 0) {
      join(before.record[namesake_before[k]], b);
      continue;
    }
    int below = 0, above = 0;  // the nearest sharing the lower, the upper field
    for (int kp = 1; kp <= before.count; ++kp) {
      const BoundaryRecord& p = before.record[kp];
      if (namesake_now[kp] != 0 || crosses_going_on(p.mid_stress, b.mid_stress)) continue;
      auto nearer = [&](int other) {
        return other == 0 || std::abs(p.mid_stress - b.mid_stress) <
                                 std::abs(before.record[other].mid_stress - b.mid_stress);
      };
      if (p.lo_mech == b.lo_mech && nearer(below)) below = kp;
      if (p.hi_mech == b.hi_mech && nearer(above)) above = kp;
    }
    if (below) join(before.record[below], b);
    if (above && above != below) join(before.record[above], b);
  }
}

// A field that shows in the column as a sliver thinner than half a stress
// step between two boundaries of the same field (A|B, then B|A) lies below
// the resolution of the bisection: which build sees it, and in which
// column, depends on where its samples happen to fall. Both boundaries go.
void drop_slivers(BoundaryTable& table, const MapGrid& g) {
  for (int k = 1; k < table.count;) {
    const BoundaryRecord& a = table.record[k];
    const BoundaryRecord& b = table.record[k + 1];
    if (a.lo_mech == b.hi_mech && a.hi_mech == b.lo_mech && b.mid_stress - a.mid_stress < g.lambda_step / 2 &&
        table.count > 2) {
      for (int i = k; i + 2 <= table.count; ++i) table.record[i] = table.record[i + 2];
      table.count -= 2;
    } else {
      ++k;
    }
  }
}

}  // namespace

void find_boundaries(MapState& state, ColumnRates& rates, int j, double t, const Plot& plot,
                     platform::TextWriter* trace) {
  const MapGrid& g = state.grid;
  // The search works on a copy: the contours' own samples go on to the
  // next column's contour step as they are.
  ColumnSamples sample = state.samples;
  BoundaryTable& table = state.boundaries;
  const int n = g.contours;
  state.x = column_x(g, t, plot.w);

  const BoundaryRecord placeholder{g.stress_high, 0, g.stress_low, 0,
                                   (g.stress_high + g.stress_low) / 2};
  table.record.fill(placeholder);

  // A contour off the axis stands for the end it lies beyond. Its sample
  // is either the start-of-map placeholder (lambda -1, elastic), which the
  // scan keeps until some step places the contour, or a point off the map
  // that the tracker's first search reached. Bracketing from it would
  // invent fields that are not on the map, probe off the axis and give
  // fields negative weights. A contour exactly on an end takes the end's
  // sample too: the end was evaluated there in this column, while the
  // contour may carry another mechanism (a tracked contour at the 0 K flow
  // stress carries the axis middle's, a scanned one left from the column
  // before carries that column's).
  for (int i = 1; i <= n; ++i) {
    if (sample[i].stress >= g.lambda_max)
      take_end(sample[i], sample[n + 1]);
    else if (sample[i].stress <= g.lambda_min)
      take_end(sample[i], sample[0]);
  }
  // Neighbouring samples must be neighbours on the stress axis. Scanned
  // contours lie in order of stress already, but tracked ones need not:
  // where contours crowd at a steep field edge they land a little out of
  // order, and taking them in contour order would see the field change
  // back and forth, a pair of mirrored boundaries that the joins between
  // columns turn into false vertical lines. The sort is stable, so
  // samples already in order keep it.
  std::stable_sort(sample.begin(), sample.begin() + n + 2,
                   [](const ColumnSample& a, const ColumnSample& b) { return a.stress < b.stress; });

  int added = 0;
  bool overflow = false;
  for (int i = 1; i <= n + 1; ++i) {
    if (sample[i].mech == sample[i - 1].mech) continue;
    if (added == kMaxBoundaries) {
      overflow = true;  // only with 20 contours and a change in every interval
      continue;
    }
    table.record[++added] = bracket(sample[i - 1], sample[i]);
  }
  if (overflow) show_map_message(plot, kFirstPassOverflow, trace);

  if (added > 0) {
    table.count = added;
    refine_boundaries(state, rates, j, plot, trace);
    accumulate_field_extents(table, g, j, state.sums);
  } else {
    table.count = 1;
    BoundaryRecord& only = table.record[1];
    only.mid_stress = g.lambda_min;
    only.hi_mech = only.lo_mech = sample[0].mech;
    if (trace) write_no_boundaries(*trace);
  }

  if (j > 0) draw_inter_column_marks(state, plot);
}

void refine_boundaries(MapState& state, ColumnRates& rates, int j, const Plot& plot,
                       platform::TextWriter* trace) {
  const MapGrid& g = state.grid;
  BoundaryTable& table = state.boundaries;
  int k = 0;
  do {
    ++k;
    bool changed = false;
    BoundaryRecord& b = table.record[k];
    if (std::abs(b.hi_stress - b.lo_stress) / g.lambda_step > 0.5 && can_halve(b)) {
      changed = true;
      const double probe = b.mid_stress;
      const MechanismId m = rates.at(probe).mech;
      if (m == b.hi_mech)
        b.hi_stress = probe;
      else if (m == b.lo_mech)
        b.lo_stress = probe;
      else
        split(table, k, probe, m, plot, trace);
      b.mid_stress = (b.hi_stress + b.lo_stress) / 2;
    }
    if (changed) --k;  // the same record again
  } while (k < table.count);

  drop_slivers(table, g);
  if (trace) write_boundary_table(*trace, table, g.lambda_step);
  if (j > 0) join_to_previous_column(state, plot);
}

void accumulate_field_extents(const BoundaryTable& table, const MapGrid& g, int j,
                              FieldSums& sums) {
  constexpr int kCount = physics::kMechanismCount;
  std::array<double, kCount> ext{}, ctr{};
  auto set = [&](MechanismId m, double below, double above) {
    if (m >= kCount) return;
    ext[m] = above - below;
    ctr[m] = below + ext[m] / 2;  // a field met twice keeps its later slice
  };
  const auto& r = table.record;
  set(r[1].lo_mech, g.lambda_min, r[1].mid_stress);
  for (int k = 2; k <= table.count; ++k) set(r[k].lo_mech, r[k - 1].mid_stress, r[k].mid_stress);
  set(r[table.count].hi_mech, r[table.count].mid_stress, g.lambda_max);

  const double span = g.lambda_max - g.lambda_min;
  for (int m = 0; m < kCount; ++m) {
    double w = g.steps * ext[m] / span;
    sums.sum_x[m] += j * w;
    sums.sum_y[m] += ((ctr[m] - g.lambda_min) / span) * w * g.steps;
    sums.sum_w[m] += w;
  }
}

void draw_inter_column_marks(const MapState& state, const Plot& plot) {
  const MapGrid& g = state.grid;
  const BoundaryTable& now = state.boundaries;
  const BoundaryTable& before = state.previous_boundaries;
  if (now.count < 1 || before.count < 1) return;
  const int xm = rnd((state.previous_x + state.x) / 2.0);
  const int last = 2 * g.steps;
  auto row_stress = [&](int row) { return g.lambda_min + 0.5 * g.lambda_step * (row - 0.5); };
  // The first row from `row` on whose stress lies above `stress`. The
  // rows' stresses never decrease, so a guess is corrected row by row.
  auto first_row_above = [&](double stress, int row) {
    const double guess = (stress - g.lambda_min) / (0.5 * g.lambda_step) + 0.5;
    int r = std::isfinite(guess) ? static_cast<int>(std::clamp(std::floor(guess), double(row), double(last + 1))) : row;
    while (r > row && row_stress(r - 1) > stress) --r;
    while (r <= last && !(row_stress(r) > stress)) ++r;
    return r;
  };
  // Walking up the rows, the fields change only where a row passes the
  // next boundary of either column, so the rows in between are taken
  // together: only rows that get a mark are visited one by one.
  int k = 1, kp = 1;
  for (int row = 1; row <= last;) {
    const double lambda = row_stress(row);
    // The field at this row in this column, and the fields around it.
    while (k <= now.count && lambda > now.record[k].mid_stress) ++k;
    MechanismId here, alt1, alt2;
    bool k_above = k > now.count;  // above the top boundary: stays there
    if (k_above) {
      k = now.count;
      here = now.record[k].hi_mech;
      alt1 = now.record[k].lo_mech;
      alt2 = here;
    } else {
      here = now.record[k].lo_mech;
      alt2 = now.record[k].hi_mech;
      alt1 = k > 1 ? now.record[k - 1].lo_mech : here;
    }
    // The field at this row in the column before.
    while (kp <= before.count && lambda > before.record[kp].mid_stress) ++kp;
    MechanismId was;
    bool kp_above = kp > before.count;
    if (kp_above) {
      kp = before.count;
      was = before.record[kp].hi_mech;
    } else {
      was = before.record[kp].lo_mech;
    }
    int next = last + 1;
    if (!k_above) next = std::min(next, first_row_above(now.record[k].mid_stress, row + 1));
    if (!kp_above) next = std::min(next, first_row_above(before.record[kp].mid_stress, row + 1));
    const bool marked = was != here && was != alt1 && was != alt2;
    if (marked)
      for (int r = row; r < next; ++r) draw_boundary_mark(*plot.graphics, xm, stress_y(g, row_stress(r), plot.h));
    row = next;
  }
}

void draw_boundary_mark(platform::Graphics& graphics, int x, int y) {
  graphics.line(x - 2, y, x + 2, y);
  graphics.line(x - 2, y + 1, x + 2, y + 1);
}

void draw_boundary_segment(platform::Graphics& graphics, int x1, int y1, int x2, int y2) {
  graphics.set_line_style(platform::LineStyle::dashed, platform::kThickWidth);
  graphics.line(x1, y1, x2, y2);
  graphics.set_line_style(platform::LineStyle::solid, platform::kNormalWidth);
}

void finish_column(MapState& state) {
  state.previous_x = state.x;
  state.previous_marks = state.marks;
  state.previous_boundaries = state.boundaries;
}

}  // namespace map
