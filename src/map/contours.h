// Lines of constant strain rate: where each contour level crosses the
// stress axis of a column, and the contour lines from column to column.
//
// Two ways to find the crossings. Scanning evaluates the middle of every
// stress step of the column and places each contour in the step whose rate
// is within the tolerance of its level (the diagnostic build). Tracking
// starts each contour at its position in the column before and searches
// from there, which needs a few evaluations per contour instead of one per
// step (the release build). Both fill the column samples and the marks.
#pragma once

#include "map/map_state.h"
#include "map/plot.h"
#include "platform/files.h"

namespace map {

enum class ContourMethod { scan, track };

// Scans the column from the top step down. A contour whose level lies
// within the tolerance of a step's rate is placed in that step (its mark
// nudged towards the level); one that falls between two steps is placed
// by logarithmic interpolation between their rates; one whose rate is at
// the axis's end value takes that end's sample. A contour no step places
// keeps its sample and mark from the column before. With a trace, the
// column's contour table is written to it.
void locate_contours(MapState& state, ColumnRates& rates, platform::TextWriter* trace);

// Tracks every contour from its sample of the column before into column j
// at T/Tm = t. A 0 K column puts every contour at the 0 K flow stress; the
// first column above it (or the first column of a map that starts above
// 0 K) searches for every contour from the top of the axis down.
void track_contours(MapState& state, ColumnRates& rates, int j, double t);

// Searches contour k, starting at stress `start`, with (s0, r0) a point on
// the other side of the level. Stops when the rate is within the
// tolerance of the level or after 13 evaluations (then not converged);
// the sample keeps the last point evaluated.
void search_contour(MapState& state, ColumnRates& rates, int k, double start, double s0,
                    double r0);

// The next stress inside the bracket (s0, r0)..(s, r) around `level`:
// linear interpolation on the rates when both lie strictly between the
// first and the last contour level, the bracket's middle otherwise.
double interval_step(const MapGrid& grid, double level, double s0, double r0, double s, double r);

// Draws each contour from the column before (x `xp`) to this one (x `xc`)
// in plot-area pixels. Marks below one stress step are moved onto the
// bottom edge. A line whose point in this column lies in the top right
// quarter (the information box) is left out.
void draw_contour_segments(MapState& state, const Plot& plot, int xc, int xp);

}  // namespace map
