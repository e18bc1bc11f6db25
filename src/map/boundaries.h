// The field boundaries of a column: where the dominant mechanism changes
// along the stress axis, found between the column samples and narrowed by
// bisection; the lines that join them to the column before; and each
// field's extent in the column, summed for the labels.
#pragma once

#include "map/map_state.h"
#include "map/plot.h"
#include "platform/files.h"
#include "platform/graphics.h"

namespace map {

// The boundaries of column j at T/Tm = t from the column samples: one
// record per change of mechanism between neighbouring samples (at most
// 20; more are dropped with a message), each narrowed to half a stress
// step, then the field extents summed. A column in one field gets a single
// record at the bottom of the axis and adds nothing to the sums. From the
// second column on, boundaries are joined to those of the column before,
// and marks are set between the columns where a field appears that
// neither column's neighbouring fields explain.
void find_boundaries(MapState& state, ColumnRates& rates, int j, double t, const Plot& plot,
                     platform::TextWriter* trace);

// Bisects every boundary of the table until its bracket is at most half a
// stress step wide, one rate evaluation per probe. A probe that finds a
// third mechanism splits the bracket in two; in a full table the
// uppermost record is dropped with a message. With a trace the refined
// table is written; from the second column on (j > 0) the boundaries are
// joined to the column before's.
void refine_boundaries(MapState& state, ColumnRates& rates, int j, const Plot& plot,
                       platform::TextWriter* trace);

// Adds each field's share of column j (its height on the stress axis and
// its centre) to the field sums.
void accumulate_field_extents(const BoundaryTable& table, const MapGrid& grid, int j,
                              FieldSums& sums);

// Between this column and the one before: a mark at every half-step row
// where the field of the column before is none of the fields around that
// row in this column.
void draw_inter_column_marks(const MapState& state, const Plot& plot);

// A short double dash at (x, y): five pixels wide, rows y and y + 1.
void draw_boundary_mark(platform::Graphics& graphics, int x, int y);

// A thick dashed line; the style goes back to solid and normal after it.
void draw_boundary_segment(platform::Graphics& graphics, int x1, int y1, int x2, int y2);

// This column becomes the column before: its x, marks and boundaries.
void finish_column(MapState& state);

}  // namespace map
