// The older program's map run: every grid point evaluated once, column by
// column from the lowest temperature, the contours placed from the rates
// of neighbouring points, and a boundary mark wherever the dominant
// mechanism changes between neighbouring points of a column or of a row.
// No column samples, boundary tables, bisection or contour tracking.
#pragma once

#include <string>
#include <vector>

#include "map/field_labels.h"
#include "map/map_run.h"
#include "map/map_state.h"
#include "physics/prepare.h"

namespace map {

struct ColumnScanOptions {
  bool fast_run = false;  // the low-stress-limit wait is skipped
  std::string material_name;    // for the information box
  std::string grain_size_text;  // for the information box
  const PlotLabels* labels = nullptr;  // the field labels
};

struct ColumnScanResult {
  int columns = 0;       // columns computed: steps + 1 unless aborted
  bool aborted = false;  // Esc ended the run early
  FieldSums sums;        // point counts of the fields above the floor rate
};

// The column heading of the per-point lines in the diagnostic file.
extern const char* const kPointLineHeading;

// What the scan of one column keeps from row to row and from column to
// column: the rate and height of the point above, the field of the point
// above, and the field of every row in the column before.
struct ScanState {
  MapState map;
  std::vector<physics::MechanismId> row_fields;  // index 1..steps
};

ScanState start_scan(const MapGrid& grid);

// Places each contour of the column at T/Tm `t` from the rates of the
// point at height f and the point above it (rate `r_above` at height
// `f_above`; 0 at the top of the column). `phi` is one stress step as a
// fraction of the axis.
void place_contours(MapState& state, double r, double f, double r_above, double f_above,
                    double phi);

// Scans column j at T/Tm `t`: evaluates its points from the top row down,
// places the contours, draws the boundary marks, counts the fields and,
// with a trace, writes each point's line (its field named by `labels`).
void scan_column(ScanState& scan, physics::MapConstants& physics,
                 const physics::TemperatureConstants& column, int j, const Plot& plot,
                 const PlotLabels& labels, platform::TextWriter* trace);

// Draws the map of `data` on the graphics screen of io.plot and returns
// with the full screen as the viewport. Keys are looked at between columns
// in a fast run too; Esc ends the run early (labels, legend and
// information box are still drawn).
ColumnScanResult run_column_scan_map(const material::MaterialDataSet& data,
                                     physics::MapConstants& physics,
                                     const ColumnScanOptions& options, const MapRunIo& io);

}  // namespace map
