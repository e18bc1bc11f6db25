// The geometry of a map for a figure, in the map's own units and free of
// any drawing: the fields as outlines, the boundaries between them with the
// mechanism on each side, the contours with their values, and what the
// axes need. Computed on a grid finer than the map's steps, every change of
// field narrowed by bisection, with the physics of the map run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map/field_plane.h"
#include "material/data_set.h"
#include "physics/prepare.h"

namespace map {

// The quantities along a figure's axes.
enum class FigureAxis { t_over_tm, log10_sigma_over_mu, log10_strain_rate };

// Fields of the strain-rate/stress figure beyond the mechanisms: points
// whose rate no temperature of the range gives.
constexpr int kFieldAboveRange = 100;  // would need a temperature above the range
constexpr int kFieldBelowRange = 101;  // exceeded at the lowest temperature of the range

struct FigureContour {
  double value = 0;  // the level: a strain rate (1/s) or a temperature (K)
  std::vector<PlanePoint> points;
};

// A measured point on a map, in the map's units.
struct MapPoint {
  PlanePoint at;
  bool measured = true;           // a measured strain rate is given
  bool other_grain_size = false;  // measured at a grain size other than the map's
  std::string label;              // what the figure writes beside it
  int line = 0;                   // the point's line in its file
};

struct MapFigure {
  bool rate_map = false;
  FigureAxis x_axis = FigureAxis::t_over_tm, y_axis = FigureAxis::log10_sigma_over_mu;
  double x_min = 0, x_max = 1, y_min = 0, y_max = 1;  // axis ends

  std::string material;
  double grain_size_um = 0;    // KorGsz
  double t_melt = 0;           // K
  double t_min = 0, t_max = 1; // the temperature range, T/Tm
  double modulus_300k = 0;     // GPa, the modulus rule at 300 K (the MPa scale)

  std::vector<FieldOutline> fields;
  std::vector<FieldBoundary> boundaries;
  // Stress/temperature: contours of the total strain rate at the data
  // set's levels; strain-rate/stress: contours of temperature.
  std::vector<FigureContour> contours;
  // The data set's temperature contours were left at their defaults and
  // round temperatures stand in for them.
  bool round_temperatures = false;

  // The grid the fields were found on, and the field at each node.
  PlaneGrid grid;
  std::vector<int> node_fields;

  // Measured points inside the axes, drawn over the map, and whether their
  // labels are the file's own (else log10 of the measured rate).
  std::vector<MapPoint> points;
  bool point_labels_given = false;

  long rate_evaluations = 0;
};

// The stress/temperature map's figure: T/Tm across, log10(stress/modulus)
// up. `physics` as prepare_material gave it for `data`.
MapFigure stress_map_figure(const material::MaterialDataSet& data, physics::MapConstants physics,
                            int columns = 160, int rows = 320);

// The strain-rate/stress map's figure: log10(stress/modulus) across,
// log10(strain rate) up, each point in the field at the lowest temperature
// of the range that gives its rate.
MapFigure rate_map_figure(const material::MaterialDataSet& data, physics::MapConstants physics,
                          int columns = 160, int rows = 120);

// An axis end of a data set that no map can mean: what it is and why.
struct AxisRefusal {
  std::string key;  // the variable, as in the data file ("KorT+")
  double value = 0;
  std::string why;  // "the T/Tm axis lies within 0 to 10"
};

// The first axis end of the map (`rate_map` or the stress/temperature map)
// beyond what a map can mean: T/Tm outside 0..10, σ/μ outside 1e-40..10,
// a strain rate outside 1e-40..1e40 1/s, or not a number; nothing when a
// stress limit is not positive (the map ends on that with its own error).
// Such an axis
// would hold more decades or degrees than any page can show and take
// the run's time and memory with it.
std::optional<AxisRefusal> refused_axis(const material::MaterialDataSet& data, bool rate_map);

// The temperatures (K) of the strain-rate/stress figure's contours: the
// data set's, or round ones in degrees Celsius when the data set leaves
// them at their defaults (`round` then set).
std::vector<double> figure_temperature_contours(const material::MaterialDataSet& data, bool& round);

}  // namespace map
