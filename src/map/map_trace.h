// The map run's lines in the diagnostic file: the contour table and the
// boundary table of every column, and the evaluation count at the end.
// Writing them never changes the map; the release build writes none.
#pragma once

#include "map/map_state.h"
#include "platform/files.h"

namespace map {

// The column samples from the top of the axis (N + 1) down to the bottom
// (0): the axis ends as limits, each contour with log10 of its level and
// its mark; then the stress, rate, visibility and mechanism of each, and
// an empty line.
void write_contour_table(platform::TextWriter& out, const MapState& state);

// An empty line, then one line per boundary: the two mechanisms, the
// bracket, its middle and its width in stress steps ("FIX !" when wider
// than one step).
void write_boundary_table(platform::TextWriter& out, const BoundaryTable& table,
                          double lambda_step);

// The line for a column in one field.
void write_no_boundaries(platform::TextWriter& out);

// An empty line and the number of rate evaluations of the map.
void write_rate_count(platform::TextWriter& out, long count);

}  // namespace map
