// What the map run keeps from column to column: the samples of the current
// column on the stress axis, the contour marks, the boundary tables of this
// and the previous column, and the field sums for the labels. Tables are
// indexed from 1 where the map counts from 1, so index 0 of the marks and
// of the boundary records is unused.
#pragma once

#include <array>
#include <optional>

#include "map/field_labels.h"
#include "map/grid.h"
#include "physics/mechanisms.h"

namespace map {

using physics::MechanismId;

// A point on the stress axis of the current column. Sample 0 is the bottom
// of the axis, samples 1..N the crossings of contours 1..N, sample N + 1
// the top.
struct ColumnSample {
  double stress = -1.0;  // lambda
  MechanismId mech = 0;  // dominant mechanism there
  double rate = 1e-20;   // 1/s; the scanning contour method leaves it alone
  bool visible = false;  // the tracked contour lay on the axis
  bool converged = false;  // its search reached the tolerance
};

using ColumnSamples = std::array<ColumnSample, kMaxContours + 2>;

// One change of field along a column: `lo_mech` at `lo_stress`,
// `hi_mech` at `hi_stress`; the boundary is drawn at `mid_stress`.
struct BoundaryRecord {
  double hi_stress = 0;
  MechanismId hi_mech = 0;
  double lo_stress = 0;
  MechanismId lo_mech = 0;
  double mid_stress = 0;
};

constexpr int kMaxBoundaries = 20;

struct BoundaryTable {
  std::array<BoundaryRecord, kMaxBoundaries + 1> record{};  // 1..count
  int count = 0;
};

// Contour positions as a fraction of the stress axis (0 bottom, 1 top),
// index 1..20.
using ContourMarks = std::array<double, kMaxContours + 1>;

struct MapState {
  MapGrid grid;
  ColumnSamples samples;
  ContourMarks marks{};           // this column
  ContourMarks previous_marks{};  // the column before
  BoundaryTable boundaries;
  BoundaryTable previous_boundaries;
  int x = 0;           // this column's pixel position in the plot area
  int previous_x = 0;  // the column before's
  FieldSums sums;
  bool abort = false;  // Esc was pressed
};

// The state at the start of a map: samples at their initial values, every
// mark at the top of the axis, no field sums.
MapState start_map(const MapGrid& grid);

// The rate and dominant mechanism at a stress of the current column. At
// T/Tm <= 0 the physics also gives the log10 of the 0 K flow stress.
struct PointRate {
  double rate = 0;
  MechanismId mech = 0;
  std::optional<double> lambda0;
};

// The rates along the stress axis of one column: the physics at the
// column's temperature (PhysicsColumn), or in tests a field laid out by
// hand.
class ColumnRates {
 public:
  virtual ~ColumnRates() = default;
  virtual PointRate at(double lambda) = 0;
};

}  // namespace map
