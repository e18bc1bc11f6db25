// The names of the fields, placed at the end of the map run where the
// fields weigh most.
#pragma once

#include <array>
#include <string_view>

#include "map/plot.h"
#include "physics/mechanisms.h"
#include "platform/files.h"

namespace map {

// Per mechanism identifier: the weighted sums of the field's columns
// (sum_x), of its heights on the stress axis (sum_y) and its weight (sum_w),
// accumulated column by column by the map run.
struct FieldSums {
  std::array<double, physics::kMechanismCount> sum_x{}, sum_y{}, sum_w{};
};

// Writes the plot label of every field that weighs more than steps^2/100
// and more than 4, in a cleared box at the field's centre of weight, moved
// inside the plot area where it would cross the frame. `steps` is the
// map's number of steps (StN). With a diagnostic file each label is also
// written there with its three sums.
void draw_field_labels(const Plot& plot, const FieldSums& sums, int steps,
                       platform::TextWriter* diagnostic_file);

// The label written into the field of each mechanism identifier.
using PlotLabels = std::array<std::string_view, physics::kMechanismCount>;

// The edges a label's box is shifted inside; compared with the box in text
// coordinates.
struct LabelEdges {
  double left, right, top, bottom;
};

// korvel's edges: the plot area in text coordinates.
inline constexpr LabelEdges kPlotAreaTextEdges = {80.000244, 580.000491, 9.999949, 190.000026};

// The same with a program's own labels and edges.
void draw_field_labels(const Plot& plot, const FieldSums& sums, int steps,
                       platform::TextWriter* diagnostic_file, const PlotLabels& labels,
                       const LabelEdges& edges);

}  // namespace map
