// What a data set predicts at measured points: each point's place on the
// map, the strain rate and dominant mechanism there, and how far the
// measurement lies from it; the report of them as CSV and the summary the
// run prints.
//
// The program works in shear: a tensile point's stress σ is σs = σ/√3 and
// its strain rate ε̇ is γ̇/√3.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map/point_marks.h"
#include "material/data_set.h"
#include "physics/prepare.h"
#include "points/points_file.h"

namespace points {

struct Prediction {
  // Why nothing is predicted at the point, empty when it is: its
  // temperature lies outside the map's (kOutsideTemperatures), or the rate
  // equations give no finite rate there (kNoFiniteRate). Then the rates,
  // the mechanism and measured_over_predicted are not set.
  std::string not_predicted;
  double t_over_tm = 0;
  double modulus_gpa = 0;     // μ at the point's temperature
  double sigma_over_mu = 0;   // shear stress over modulus
  double shear_rate = 0;      // predicted γ̇, 1/s
  double predicted_rate = 0;  // predicted, of the point's kind
  physics::MechanismId mechanism = physics::mech_elastic;
  double grain_size_um = 0;   // the one predicted at
  bool other_grain_size = false;  // not the data set's
  std::optional<double> measured_over_predicted;
  std::optional<double> measured_shear_rate;  // γ̇ of the measurement
};

inline constexpr char kOutsideTemperatures[] = "outside the map's temperature range";
inline constexpr char kNoFiniteRate[] = "where the rate equations give no finite rate";

// The shear stress and shear strain rate of a point's stress and rate.
double shear_stress(double stress, PointKind kind);
double shear_rate(double rate, PointKind kind);

// The prediction at `point` with the physics prepared for `data` (copied:
// the point's grain size replaces the data set's), rates below
// `rate_floor` being the elastic field as on the map; none at a point
// whose T/Tm lies outside the map's temperature range (KorT- to KorT+) or
// where the rates are not finite.
Prediction predict(const MeasuredPoint& point, const material::MaterialDataSet& data,
                   const physics::MapConstants& physics, double rate_floor);

// The report: the input's header and cells, then t_over_tm, sigma_over_mu,
// predicted_rate, mechanism, measured_over_predicted, log10_ratio (the last
// two empty without a measured rate). A point without a prediction has the
// reason in the mechanism column and the three numbers about rates empty.
std::string report_csv(const PointsFile& file, const std::vector<MeasuredPoint>& points,
                       const std::vector<Prediction>& predictions);

// Lines for the end of the run: how many points, the median |log10 ratio|,
// how many lie within a factor of 10, and the worst with its condition;
// last, how many points have no prediction.
std::vector<std::string> summary_lines(const std::string& material, const std::string& file_name,
                                       const std::vector<MeasuredPoint>& points,
                                       const std::vector<Prediction>& predictions);

// The axes of the map of `data` that the points are placed on: T/Tm and
// log10(σs/μ), or on the strain-rate/stress map log10(σs/μ) and log10(γ̇).
map::PointAxes point_axes(const material::MaterialDataSet& data, bool rate_map);

// Each point's place on the map, labelled with log10 of its measured rate
// (its `label` cell with `file_labels`). A point outside the axes, or on
// the strain-rate/stress map without a measured rate, is left out with a
// pair of lines in `not_drawn` that says why (two, for the 80 columns of
// the screen); a point without a prediction gets such a pair too, whether
// it is drawn or not.
std::vector<map::MapPoint> place_points(const std::vector<MeasuredPoint>& points,
                                        const std::vector<Prediction>& predictions, bool rate_map,
                                        const map::PointAxes& axes, bool file_labels, const std::string& file_name,
                                        std::vector<std::string>& not_drawn);

// "−30 °C, 3 MPa tensile": a point's condition in words.
std::string condition_text(const MeasuredPoint& point);

}  // namespace points
