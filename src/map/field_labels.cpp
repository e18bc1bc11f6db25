/*
 * Finds each heavy enough field's centre of weight and turns it into a position on a grid of 80
 * text columns by 25 rows. It clears a box behind the label, shifts the box inside the given
 * edges, writes the label, and can trace the label with its sums. The short overload supplies the
 * physics labels, built once on first call, and the plot-area text edges.
 */
#include "map/field_labels.h"

#include <string>

#include "console/pascal_format.h"

namespace map {
namespace {

// Text units of one cell of an 80-column, 25-row grid over the text space.
constexpr double kCellWidth = 639.0 / 80;
constexpr double kCellHeight = 199.0 / 25;

PlotLabels korvel_labels() {
  PlotLabels labels;
  for (int m = 0; m < physics::kMechanismCount; ++m) labels[m] = physics::mechanism_plot_label(m);
  return labels;
}

}  // namespace

void draw_field_labels(const Plot& plot, const FieldSums& sums, int steps,
                       platform::TextWriter* diagnostic_file) {
  // Built on the first call only; later calls reuse the same table.
  static const PlotLabels kLabels = korvel_labels();
  draw_field_labels(plot, sums, steps, diagnostic_file, kLabels, kPlotAreaTextEdges);
}

void draw_field_labels(const Plot& plot, const FieldSums& sums, int steps,
                       platform::TextWriter* diagnostic_file, const PlotLabels& labels,
                       const LabelEdges& edges) {
  const double n = steps;
  for (int m = 0; m < physics::kMechanismCount; ++m) {
    double weight = sums.sum_w[m];
    // Written as a negated test, so a NaN weight is skipped as well.
    if (!(weight > n * n / 100 && weight > 4)) continue;
    std::string label(labels[m]);
    // sum_x / n / weight is the fraction across (0 to 1), so col runs from 7 to 71; for example,
    // 0.5 gives column 39. row runs from 24 at the bottom to 2 at the top, and 0.5 up gives row
    // 13.
    double col = (sums.sum_x[m] / n / weight) * 64 + 7;
    double row = (1 - sums.sum_y[m] / (n * weight)) * 22 + 2;
    // The box starts one cell left of the text and 0.7 of a cell above its row. It ends 0.2 of a
    // cell past the label's last character.
    double x1 = (col - 1) * kCellWidth;
    double y1 = (row - 0.7) * kCellHeight;
    double x2 = (static_cast<double>(label.size()) + col + 0.2) * kCellWidth;
    double y2 = (row + 0.5) * kCellHeight;
    // Into the plot area; when both edges are crossed, the second test wins.
    double dx = 0, dy = 0;
    if (x1 < edges.left) dx = edges.left - x1 + 1.6;
    if (x2 > edges.right) dx = edges.right - x2 - 1.6;
    if (y1 < edges.top) dy = edges.top - y1 + 4;
    if (y2 > edges.bottom) dy = edges.bottom - y2 - 4;
    clear_box(plot, x1 + dx, y1 + dy, x2 + dx, y2 + dy);
    // The text takes the same shift as its box, so it stays inside the cleared patch.
    text_at(plot, rnd(col * kCellWidth + dx), rnd(row * kCellHeight + dy), label);
    if (diagnostic_file)
      diagnostic_file->write_line(label + " " + console::format_fixed(sums.sum_x[m], 5, 0) +
                                  console::format_fixed(sums.sum_y[m], 5, 0) +
                                  console::format_fixed(sums.sum_w[m], 5, 0));
  }
  // Presented once, after all labels are drawn.
  plot.graphics->present();
}

}  // namespace map
