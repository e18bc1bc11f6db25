#include "map/boundaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "map/contours.h"
#include "map/laid_out_column.h"
#include "map/test_support.h"

namespace map {
namespace {

using testing::LaidOutColumn;
using testing::PlotScreen;
using testing::test_grid;

constexpr MechanismId kA = 6, kB = 7, kC = 8, kD = 10, kE = 9, kF = 11;

struct Point {
  double stress;
  MechanismId mech;
};

void set_samples(MapState& state, const std::vector<Point>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    state.samples[i].stress = points[i].stress;
    state.samples[i].mech = points[i].mech;
  }
}

// A diagnostic file in a scratch directory, read back whole.
class TraceFile {
 public:
  TraceFile() : path_(std::filesystem::temp_directory_path() / ("boundaries-" + std::to_string(getpid()) + ".txt")) {
    writer.create(path_.string());
  }
  ~TraceFile() { std::filesystem::remove(path_); }
  std::string text() {
    writer.close();
    std::ifstream in(path_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  platform::TextWriter writer;

 private:
  std::filesystem::path path_;
};

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(RefineBoundaries, NarrowsEachBracketToHalfAStepAroundTheChangeOneEvaluationPerProbe) {
  struct Case {
    const char* what;
    int steps, contours;
    std::vector<Point> samples;
    double change;
    size_t probes;
  } cases[] = {
      // Steps of 0.4: a bracket of five steps is halved to 2.5, 1.25,
      // 0.625 and 0.3125 steps.
      {"five steps wide", 10, 2, {{-6, kA}, {-5, kA}, {-3, kB}, {-2, kB}}, -4.13, 4},
      // Steps of 0.5: a quarter is half a step.
      {"already half a step", 8, 2, {{-6, kA}, {-4.25, kA}, {-4.0, kB}, {-2, kB}}, -4.13, 0},
      // One step over the whole axis: one probe leaves half of it.
      {"StN = 1", 1, 0, {{-6, kA}, {-2, kB}}, -3.3, 1},
  };
  for (const Case& c : cases) {
    PlotScreen screen;
    MapState state = start_map(test_grid(c.steps, c.contours));
    set_samples(state, c.samples);
    LaidOutColumn column({{c.change, kA}}, kB);
    find_boundaries(state, column, 0, 0.0, screen.plot, nullptr);

    ASSERT_EQ(state.boundaries.count, 1) << c.what;
    const BoundaryRecord& b = state.boundaries.record[1];
    EXPECT_EQ(b.lo_mech, kA) << c.what;
    EXPECT_EQ(b.hi_mech, kB) << c.what;
    EXPECT_LT(b.lo_stress, c.change) << c.what;
    EXPECT_GE(b.hi_stress, c.change) << c.what;
    EXPECT_LE(b.hi_stress - b.lo_stress, 0.5 * state.grid.lambda_step) << c.what;
    EXPECT_DOUBLE_EQ(b.mid_stress, (b.lo_stress + b.hi_stress) / 2) << c.what;
    EXPECT_EQ(column.evaluated.size(), c.probes) << c.what;
  }
}

TEST(RefineBoundaries, ABracketOfNeighbouringNumbersIsLeftAsItIs) {
  // A stress axis so short that half a step is below the spacing of the
  // numbers: halving the bracket cannot narrow it any more.
  PlotScreen screen;
  MapGrid grid = test_grid(299, 0);
  grid.lambda_max = std::nextafter(-6.0, 0.0);
  grid.lambda_step = (grid.lambda_max - grid.lambda_min) / 299;
  MapState state = start_map(grid);
  set_samples(state, {{-6, kA}, {grid.lambda_max, kB}});
  LaidOutColumn column({{-6, kA}}, kB);
  find_boundaries(state, column, 0, 0.0, screen.plot, nullptr);
  EXPECT_EQ(state.boundaries.count, 1);
  EXPECT_TRUE(column.evaluated.empty());
}

TEST(RefineBoundaries, AThirdFieldInsideABracketSplitsIt) {
  PlotScreen screen;
  MapState state = start_map(test_grid(10, 2));
  set_samples(state, {{-6, kA}, {-5, kA}, {-3, kB}, {-2, kB}});
  LaidOutColumn column({{-4.5, kA}, {-3.6, kC}}, kB);  // the first probe, at -4, finds C
  find_boundaries(state, column, 0, 0.0, screen.plot, nullptr);

  ASSERT_EQ(state.boundaries.count, 2);
  const BoundaryRecord& low = state.boundaries.record[1];
  const BoundaryRecord& high = state.boundaries.record[2];
  EXPECT_EQ(low.lo_mech, kA);
  EXPECT_EQ(low.hi_mech, kC);
  EXPECT_EQ(high.lo_mech, kC);
  EXPECT_EQ(high.hi_mech, kB);
  EXPECT_NEAR(low.mid_stress, -4.5, 0.1);
  EXPECT_NEAR(high.mid_stress, -3.6, 0.1);
}

// Twenty contours over -6..-2 in forty steps: samples 0.19 apart. The
// field alternates between A and B so that `changes` of the 21 sample
// intervals hold a change of field, at their middles c[1..]; with
// `third_in` > 0 a narrow field C sits at the middle of that bracket.
struct Crowded {
  std::vector<double> change;  // index 1..
  LaidOutColumn column{{}, kA};
};

Crowded crowded_column(MapState& state, int changes, int third_in) {
  Crowded crowded;
  std::vector<Point> samples;
  auto mech_of = [&](int i) { return std::min(i, changes) % 2 == 0 ? kA : kB; };
  for (int i = 0; i <= 21; ++i) samples.push_back({-6 + 4.0 * i / 21, mech_of(i)});
  set_samples(state, samples);
  std::vector<std::pair<double, MechanismId>> fields;
  crowded.change.push_back(0);
  for (int i = 1; i <= changes; ++i) {
    double middle = (samples[i - 1].stress + samples[i].stress) / 2;
    crowded.change.push_back(middle);
    if (i == third_in) {
      fields.push_back({middle - 0.02, mech_of(i - 1)});
      fields.push_back({middle + 0.02, kC});
    } else {
      fields.push_back({middle, mech_of(i - 1)});
    }
  }
  crowded.column = LaidOutColumn(fields, mech_of(changes));
  return crowded;
}

TEST(RefineBoundaries, ASliverThinnerThanHalfAStepBetweenTwoBoundariesOfOneFieldIsDropped) {
  // Steps of 0.4: B from -4.0 to -3.9 inside A is below the resolution;
  // the wider band of C inside A from -3.2 to -2.6 is a field.
  PlotScreen screen;
  MapState state = start_map(test_grid(10, 4));
  set_samples(state, {{-6, kD}, {-4.5, kA}, {-3.95, kB}, {-3.4, kA}, {-2.9, kC}, {-2, kA}});
  LaidOutColumn column({{-4.8, kD}, {-4.0, kA}, {-3.9, kB}, {-3.2, kA}, {-2.6, kC}}, kA);
  find_boundaries(state, column, 0, 0.0, screen.plot, nullptr);
  std::vector<std::pair<MechanismId, MechanismId>> pairs;
  for (int k = 1; k <= state.boundaries.count; ++k)
    pairs.emplace_back(state.boundaries.record[k].lo_mech, state.boundaries.record[k].hi_mech);
  EXPECT_EQ(pairs, (std::vector<std::pair<MechanismId, MechanismId>>{{kD, kA}, {kA, kC}, {kC, kA}}));
}

TEST(RefineBoundaries, AFullTableDropsItsUppermostRecordWithAMessage) {
  struct Case {
    int third_in;
    MechanismId record_20_lo, record_20_hi;
    int record_20_change;  // the change inside record 20's bracket
  } cases[] = {
      // Record 1 splits: the records above move up, the top one is lost.
      {1, kA, kB, 19},
      // Record 20 itself splits: its upper part is the one lost.
      {20, kB, kC, 20},
  };
  for (const Case& c : cases) {
    PlotScreen screen;
    screen.graphics.set_viewport(screen.plot.x0, screen.plot.y0, screen.plot.x1, screen.plot.y1, true);
    TraceFile trace;
    MapState state = start_map(test_grid(40, 20));
    Crowded crowded = crowded_column(state, 20, c.third_in);
    find_boundaries(state, crowded.column, 0, 0.0, screen.plot, &trace.writer);

    const BoundaryTable& table = state.boundaries;
    ASSERT_EQ(table.count, 20) << c.third_in;
    const BoundaryRecord& top = table.record[20];
    EXPECT_EQ(top.lo_mech, c.record_20_lo) << c.third_in;
    EXPECT_EQ(top.hi_mech, c.record_20_hi) << c.third_in;
    EXPECT_NEAR(top.mid_stress, crowded.change[c.record_20_change], 0.1) << c.third_in;
    if (c.third_in == 1) {
      EXPECT_EQ(table.record[1].hi_mech, kC);
      EXPECT_EQ(table.record[2].lo_mech, kC);
    }
    for (int k = 1; k <= 20; ++k)
      EXPECT_LE(std::abs(table.record[k].hi_stress - table.record[k].lo_stress), 0.05) << k;
    std::string text = trace.text();
    EXPECT_EQ(occurrences(text, "Too many boundaries found on interpolation\n"), 1) << c.third_in;
    EXPECT_EQ(testing::texts_reading(screen.graphics, "Too many boundaries found on interpolation").size(), 1u);
  }
}

TEST(FindBoundaries, MoreThanTwentyChangesOnTheFirstPassKeepTheLowestTwenty) {
  PlotScreen screen;
  TraceFile trace;
  MapState state = start_map(test_grid(40, 20));
  Crowded crowded = crowded_column(state, 21, 0);
  find_boundaries(state, crowded.column, 0, 0.0, screen.plot, &trace.writer);

  ASSERT_EQ(state.boundaries.count, 20);
  EXPECT_NEAR(state.boundaries.record[20].mid_stress, crowded.change[20], 0.05);
  EXPECT_EQ(occurrences(trace.text(), "Too many boundaries found on first pass\n"), 1);
}

TEST(FindBoundaries, AColumnInOneFieldHasNoBoundaryAndAddsNothingToTheFieldSums) {
  struct Case {
    const char* what;
    std::vector<Point> samples;
  } cases[] = {
      {"every sample in A", {{-6, kA}, {-5, kA}, {-3, kA}, {-2, kA}}},
      // A contour off the axis stands for the end it lies beyond, whatever
      // mechanism it carries: the scan's never-placed start (-1, elastic),
      // or a point the tracker's first search reached off the map.
      {"a contour never placed", {{-6, kA}, {-5, kA}, {-1, 0}, {-2, kA}}},
      {"a contour below the axis", {{-6, kA}, {-6.5, kB}, {-3, kA}, {-2, kA}}},
  };
  for (const Case& c : cases) {
    PlotScreen screen;
    TraceFile trace;
    MapState state = start_map(test_grid(10, 2));
    set_samples(state, c.samples);
    LaidOutColumn column({}, kA);
    const ColumnSamples before = state.samples;
    find_boundaries(state, column, 3, 0.3, screen.plot, &trace.writer);

    // The contours keep their own samples for the next column.
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(state.samples[i].stress, before[i].stress) << c.what;
      EXPECT_EQ(state.samples[i].mech, before[i].mech) << c.what;
    }
    ASSERT_EQ(state.boundaries.count, 1) << c.what;
    EXPECT_EQ(state.boundaries.record[1].mid_stress, -6) << c.what;
    EXPECT_EQ(state.boundaries.record[1].lo_mech, kA) << c.what;
    EXPECT_EQ(state.boundaries.record[1].hi_mech, kA) << c.what;
    EXPECT_TRUE(column.evaluated.empty()) << c.what;
    for (int m = 0; m < physics::kMechanismCount; ++m) EXPECT_EQ(state.sums.sum_w[m], 0) << c.what;
    EXPECT_EQ(trace.text(), "No field boundaries at this temperature\n") << c.what;
  }
}

TEST(FindBoundaries, WithoutContoursTheAxisEndsBracketTheBoundary) {
  PlotScreen screen;
  MapState state = start_map(test_grid(10, 0));
  LaidOutColumn column({{-3.3, kA}}, kB);
  locate_contours(state, column, nullptr);
  find_boundaries(state, column, 0, 0.0, screen.plot, nullptr);
  ASSERT_EQ(state.boundaries.count, 1);
  EXPECT_NEAR(state.boundaries.record[1].mid_stress, -3.3, 0.1);
}

TEST(AccumulateFieldExtents, EachFieldAddsItsHeightAndCentreWeightedByTheColumn) {
  MapGrid grid = test_grid(40, 0);  // -6..-2: four units of forty steps
  BoundaryTable table;
  table.count = 2;
  table.record[1] = {-4.4, kB, -4.6, kA, -4.5};
  table.record[2] = {-2.9, kC, -3.1, kB, -3.0};
  FieldSums sums;
  accumulate_field_extents(table, grid, 3, sums);
  // A: -6..-4.5, B: -4.5..-3, C: -3..-2; weight = 40 * height / 4.
  EXPECT_DOUBLE_EQ(sums.sum_w[kA], 15);
  EXPECT_DOUBLE_EQ(sums.sum_w[kB], 15);
  EXPECT_DOUBLE_EQ(sums.sum_w[kC], 10);
  EXPECT_DOUBLE_EQ(sums.sum_x[kC], 30);
  EXPECT_DOUBLE_EQ(sums.sum_y[kA], (0.75 / 4) * 15 * 40);
  EXPECT_DOUBLE_EQ(sums.sum_y[kB], (2.25 / 4) * 15 * 40);
  EXPECT_DOUBLE_EQ(sums.sum_y[kC], (3.5 / 4) * 10 * 40);

  // A field met twice in a column counts its upper slice only.
  table.record[2] = {-2.9, kA, -3.1, kB, -3.0};
  FieldSums again;
  accumulate_field_extents(table, grid, 1, again);
  EXPECT_DOUBLE_EQ(again.sum_w[kA], 10);
  EXPECT_DOUBLE_EQ(again.sum_y[kA], (3.5 / 4) * 10 * 40);
}

BoundaryTable table_of(const std::vector<BoundaryRecord>& records) {
  BoundaryTable table;
  for (const BoundaryRecord& r : records) table.record[++table.count] = r;
  return table;
}

BoundaryRecord at(double mid, MechanismId lo, MechanismId hi) {
  return {mid + 0.01, hi, mid - 0.01, lo, mid};
}

std::vector<platform::LinePrimitive> thick_dashed(const platform::Graphics& g) {
  std::vector<platform::LinePrimitive> found;
  for (const auto& l : testing::lines(g))
    if (l.style == platform::LineStyle::dashed && l.width == platform::kThickWidth) found.push_back(l);
  return found;
}

// Two columns of a 40-step map side by side, the current one at `x`, drawn
// in plot-area coordinates.
MapState two_columns(PlotScreen& screen, const BoundaryTable& before, const BoundaryTable& now,
                     int x) {
  const Plot& plot = screen.plot;
  screen.graphics.set_viewport(plot.x0, plot.y0, plot.x1, plot.y1, true);
  MapState state = start_map(test_grid(40, 0));
  state.previous_boundaries = before;
  state.boundaries = now;
  state.previous_x = 100;
  state.x = x;
  return state;
}

TEST(FindBoundaries, SamplesOutOfStressOrderGiveOneBoundaryPerChangeOfField) {
  // Tracked contours crowding at a field edge (-4) land a little out of
  // order: taken in contour order the field would change A, B, A, B.
  struct Case {
    const char* what;
    std::vector<Point> samples;
  } cases[] = {
      {"crowded at the edge", {{-6, kA}, {-3.99, kB}, {-4.01, kA}, {-3.98, kB}, {-4.02, kA}, {-2, kB}}},
      // A contour exactly on the top whose mechanism is not the top's (a
      // tracked contour at the 0 K flow stress carries the middle's): the
      // top's own sample holds there.
      {"a contour on the top", {{-6, kA}, {-5, kA}, {-4.5, kA}, {-3, kB}, {-2, kA}, {-2, kB}}},
  };
  for (const Case& c : cases) {
    PlotScreen screen;
    MapState state = start_map(test_grid(10, 4));
    set_samples(state, c.samples);
    LaidOutColumn column({{-4, kA}}, kB);
    // The column before had the same single boundary.
    state.previous_boundaries = table_of({at(-4.1, kA, kB)});
    state.previous_x = 100;
    const ColumnSamples before = state.samples;
    find_boundaries(state, column, 1, 0.3, screen.plot, nullptr);

    ASSERT_EQ(state.boundaries.count, 1) << c.what;
    const BoundaryRecord& b = state.boundaries.record[1];
    EXPECT_EQ(b.lo_mech, kA) << c.what;
    EXPECT_EQ(b.hi_mech, kB) << c.what;
    EXPECT_NEAR(b.mid_stress, -4, 0.5 * state.grid.lambda_step) << c.what;
    EXPECT_EQ(thick_dashed(screen.graphics).size(), 1u) << c.what << ": one join, no comb";
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(state.samples[i].stress, before[i].stress) << "the tracker's own order";
  }
}

TEST(JoinBoundaries, EachBoundaryJoinsEveryBoundaryOfTheColumnBeforeThatSharesAField) {
  struct Case {
    const char* what;
    BoundaryTable before, now;
    std::vector<std::pair<double, double>> joins;  // mid before -> mid now
  } cases[] = {
      {"same fields", table_of({at(-4, kA, kB), at(-3, kB, kD)}), table_of({at(-4.2, kA, kB), at(-3.1, kB, kD)}),
       {{-4, -4.2}, {-3, -3.1}}},
      {"C comes in between A and B", table_of({at(-4, kA, kB)}), table_of({at(-4.3, kA, kC), at(-3.7, kC, kB)}),
       {{-4, -4.3}, {-4, -3.7}}},
      {"nothing shared", table_of({at(-4, kA, kB)}), table_of({at(-4, kC, kD)}), {}},
      // A band of C inside B ends: its two boundaries are joined to nothing
      // (the marks between the columns close it), not to the boundaries of
      // B far below and above.
      {"a band that ends", table_of({at(-4, kA, kB), at(-3, kB, kC), at(-2.8, kC, kB), at(-2.5, kB, kD)}),
       table_of({at(-4.1, kA, kB), at(-2.6, kB, kD)}), {{-4, -4.1}, {-2.5, -2.6}}},
      // The field under B changes from E to A while a band of C above ends
      // in B instead of F: each new boundary joins the old one it goes on
      // from, never one beyond a boundary that goes on (B|C).
      {"fields change on both sides of a boundary that goes on",
       table_of({at(-4, kE, kB), at(-2.5, kB, kC), at(-2.35, kC, kF)}),
       table_of({at(-4.1, kA, kB), at(-2.5, kB, kC), at(-2.36, kC, kB)}),
       {{-4, -4.1}, {-2.5, -2.5}, {-2.35, -2.36}}},
  };
  for (const Case& c : cases) {
    PlotScreen screen;
    const Plot& plot = screen.plot;
    MapState state = two_columns(screen, c.before, c.now, 112);
    LaidOutColumn column({}, kA);
    refine_boundaries(state, column, 1, plot, nullptr);

    auto drawn = thick_dashed(screen.graphics);
    ASSERT_EQ(drawn.size(), c.joins.size()) << c.what;
    for (size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].x1, plot.x0 + 100) << c.what;
      EXPECT_EQ(drawn[i].y1, plot.y0 + stress_y(state.grid, c.joins[i].first, plot.h)) << c.what;
      EXPECT_EQ(drawn[i].x2, plot.x0 + 112) << c.what;
      EXPECT_EQ(drawn[i].y2, plot.y0 + stress_y(state.grid, c.joins[i].second, plot.h)) << c.what;
    }
    EXPECT_EQ(screen.graphics.viewport().rect.left, plot.x0);
    screen.graphics.line(0, 0, 1, 0);
    auto last = testing::lines(screen.graphics).back();
    EXPECT_EQ(last.style, platform::LineStyle::solid) << "the style goes back after a join";
    EXPECT_EQ(last.width, platform::kNormalWidth);
  }
}

TEST(InterColumnMarks, MarkRowsWhoseFieldBeforeIsNoneOfTheFieldsAroundThemNow) {
  struct Case {
    const char* what;
    BoundaryTable before, now;
    int marks;
  } cases[] = {
      {"a boundary that moved", table_of({at(-4, kA, kB)}), table_of({at(-3.5, kA, kB)}), 0},
      // Every one of the 2 * 40 half-step rows.
      {"a new field all over", table_of({{-2, kD, -6, kD, -6}}), table_of({at(-4, kA, kB)}), 80},
      // Before: D up to -4, then B. Now A|C at -5, C|B at -3: the rows
      // below -4 had D, which none of A, C and B around them is now.
      {"a field that vanished", table_of({at(-4, kD, kB)}), table_of({at(-5, kA, kC), at(-3, kC, kB)}), 40},
  };
  for (const Case& c : cases) {
    PlotScreen screen;
    const Plot& plot = screen.plot;
    MapState state = two_columns(screen, c.before, c.now, 113);
    draw_inter_column_marks(state, plot);

    auto drawn = testing::lines(screen.graphics);
    ASSERT_EQ(drawn.size(), 2u * c.marks) << c.what;
    for (size_t i = 0; i < drawn.size(); i += 2) {
      EXPECT_EQ(drawn[i].x1, plot.x0 + 107 - 2) << c.what;  // rnd(106.5)
      EXPECT_EQ(drawn[i].x2, plot.x0 + 107 + 2) << c.what;
      EXPECT_EQ(drawn[i + 1].y1, drawn[i].y1 + 1) << c.what;
    }
  }
}

// The marks row by row, every half-step row looked at on its own: what the
// drawing must match however it gets there.
std::vector<int> marked_rows(const MapState& state) {
  const MapGrid& g = state.grid;
  const BoundaryTable& now = state.boundaries;
  const BoundaryTable& before = state.previous_boundaries;
  std::vector<int> rows;
  for (int row = 1; row <= 2 * g.steps; ++row) {
    const double lambda = g.lambda_min + 0.5 * g.lambda_step * (row - 0.5);
    int k = 1, kp = 1;
    while (k <= now.count && lambda > now.record[k].mid_stress) ++k;
    while (kp <= before.count && lambda > before.record[kp].mid_stress) ++kp;
    MechanismId here, alt1, alt2, was;
    if (k > now.count) {
      here = alt2 = now.record[now.count].hi_mech;
      alt1 = now.record[now.count].lo_mech;
    } else {
      here = now.record[k].lo_mech;
      alt2 = now.record[k].hi_mech;
      alt1 = k > 1 ? now.record[k - 1].lo_mech : here;
    }
    was = kp > before.count ? before.record[before.count].hi_mech : before.record[kp].lo_mech;
    if (was != here && was != alt1 && was != alt2) rows.push_back(row);
  }
  return rows;
}

TEST(InterColumnMarks, EveryRowIsMarkedAsLookingAtItAloneWouldMarkIt) {
  // Random tables of up to six boundaries, some exactly on a row's stress,
  // some off the axis, some out of order.
  std::mt19937 random(20);
  const MapGrid grid = test_grid(40, 0);
  auto mid = [&] {
    switch (random() % 4) {
      case 0: return grid.lambda_min + 0.5 * grid.lambda_step * (int(random() % 81) - 0.5);
      case 1: return grid.lambda_min - 1 + (grid.lambda_max - grid.lambda_min + 2) * (random() % 1000) / 1000.0;
      default: return grid.lambda_min + (grid.lambda_max - grid.lambda_min) * (random() % 1000) / 1000.0;
    }
  };
  auto random_table = [&] {
    std::vector<double> mids(1 + random() % 6);
    for (double& m : mids) m = mid();
    if (random() % 4 != 0) std::sort(mids.begin(), mids.end());
    BoundaryTable table;
    MechanismId lo = static_cast<MechanismId>(6 + random() % 6);
    for (double m : mids) {
      MechanismId hi = static_cast<MechanismId>(6 + random() % 6);
      table.record[++table.count] = {m + 0.01, hi, m - 0.01, lo, m};
      lo = hi;
    }
    return table;
  };
  for (int trial = 0; trial < 500; ++trial) {
    PlotScreen screen;
    MapState state = two_columns(screen, random_table(), random_table(), 113);
    draw_inter_column_marks(state, screen.plot);
    std::vector<int> expected;
    for (int row : marked_rows(state))
      expected.push_back(screen.plot.y0 + stress_y(grid, grid.lambda_min + 0.5 * grid.lambda_step * (row - 0.5), screen.plot.h));
    std::vector<int> drawn;
    auto lines = testing::lines(screen.graphics);
    for (size_t i = 0; i < lines.size(); i += 2) drawn.push_back(lines[i].y1);
    ASSERT_EQ(drawn, expected) << "trial " << trial;
  }
}

}  // namespace
}  // namespace map
