#include "points/predictions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "map/grid.h"
#include "map/shipped_data.h"
#include "material/tables.h"
#include "physics/rates.h"

namespace points {
namespace {

// Fields not passed stay at their defaults: no material, label, source or cells.
MeasuredPoint point(double kelvin, double mpa, PointKind kind, std::optional<double> rate = std::nullopt,
                    std::optional<double> grain_um = std::nullopt) {
  MeasuredPoint p;
  p.line = 2;
  p.temperature_k = kelvin;
  p.stress_mpa = mpa;
  p.kind = kind;
  p.strain_rate = rate;
  p.grain_size_um = grain_um;
  return p;
}

// Members are initialised in declaration order: physics and floor are both made from data, so data
// must come first.
struct Copper {
  material::MaterialDataSet data = map::testing::shipped("COPPER");
  physics::MapConstants physics = physics::prepare_material(data);
  double floor = map::make_grid(data).rate_floor;
  Prediction at(const MeasuredPoint& p) { return predict(p, data, physics, floor); }
};

// The program's own rate equations at the point, called directly.
double shear_rate_at(material::MaterialDataSet data, double kelvin, double shear_mpa) {
  // The data set is taken by value, so a test can pass a copy with one variable changed, such as
  // the grain size.
  physics::MapConstants m = physics::prepare_material(data);
  m.rate_floor = map::make_grid(data).rate_floor;
  const physics::TemperatureConstants c = physics::prepare_temperature(m, kelvin / m.t_melt);
  return physics::mechanism_rates(m, c, std::log10(shear_mpa / (c.mu * 1000))).total;
}

// A tensile point, and a shear point with stress/√3 and rate·√3, describe the same test. Their
// shear quantities and ratios must agree, and their predicted rates must differ by √3.
TEST(Predictions, ATensilePointAndItsShearTwinAgree) {
  Copper cu;
  const double sqrt3 = std::sqrt(3.0);
  const Prediction tensile = cu.at(point(900, 40, PointKind::tensile, 1e-5));
  const Prediction shear = cu.at(point(900, 40 / sqrt3, PointKind::shear, 1e-5 * sqrt3));
  EXPECT_DOUBLE_EQ(tensile.sigma_over_mu, shear.sigma_over_mu);
  EXPECT_DOUBLE_EQ(tensile.shear_rate, shear.shear_rate);
  EXPECT_DOUBLE_EQ(tensile.predicted_rate * sqrt3, shear.predicted_rate);
  EXPECT_DOUBLE_EQ(*tensile.measured_over_predicted, *shear.measured_over_predicted);
  // The ratio of 1 to within 1e-12 shows that predict adds nothing beyond the rate equations.
  EXPECT_NEAR(shear.shear_rate / shear_rate_at(cu.data, 900, 40 / sqrt3), 1, 1e-12);
  EXPECT_NEAR(tensile.t_over_tm, 900 / cu.data.parameters[material::p_t_melt], 1e-15);
}

TEST(Predictions, ThePointsGrainSizeIsTheOnePredictedAt) {
  Copper cu;
  // High temperature and low stress: diffusional flow, which the grain size sets.
  const Prediction own = cu.at(point(1200, 0.05, PointKind::shear, std::nullopt, 10));
  material::MaterialDataSet fine = cu.data;
  fine.variables[material::v_kor_gsz] = 10;
  EXPECT_NEAR(own.shear_rate / shear_rate_at(fine, 1200, 0.05), 1, 1e-12);
  EXPECT_GT(own.shear_rate, 100 * cu.at(point(1200, 0.05, PointKind::shear)).shear_rate);
  EXPECT_TRUE(own.other_grain_size);
  // 100 µm counts as the data set's own size, so other_grain_size stays false.
  EXPECT_FALSE(cu.at(point(1200, 0.05, PointKind::shear, std::nullopt, 100)).other_grain_size);
  EXPECT_FALSE(own.measured_over_predicted);
}

TEST(Predictions, ReportKeepsTheInputAndAddsThePrediction) {
  Copper cu;
  std::string error;
  std::optional<PointsFile> file = read_points(
      "temperature_k,stress_mpa,strain_rate,source\n900,40,1e-5,\"A, B\"\n900,40,,C\n", "t.csv", error);
  ASSERT_TRUE(file) << error;
  std::vector<Prediction> predictions;
  for (const MeasuredPoint& p : file->points) predictions.push_back(cu.at(p));
  // Four input columns plus six added ones: cell 6 is predicted_rate and cell 9 is log10_ratio.
  // The row without a rate leaves cells 8 and 9 empty.
  const std::string report = report_csv(*file, file->points, predictions);
  std::vector<CsvRow> rows;
  ASSERT_TRUE(split_csv(report, rows, error));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"temperature_k", "stress_mpa", "strain_rate", "source",
                                                     "t_over_tm", "sigma_over_mu", "predicted_rate", "mechanism",
                                                     "measured_over_predicted", "log10_ratio"}));
  EXPECT_EQ(rows[1].cells[3], "A, B");
  EXPECT_DOUBLE_EQ(std::stod(rows[1].cells[6]), predictions[0].predicted_rate);
  EXPECT_NEAR(std::stod(rows[1].cells[9]), std::log10(1e-5 / predictions[0].predicted_rate), 1e-12);
  EXPECT_EQ(rows[2].cells[8], "");
  EXPECT_EQ(rows[2].cells[9], "");
}

TEST(Predictions, SummaryGivesMedianShareAndWorst) {
  std::vector<MeasuredPoint> points;
  std::vector<Prediction> predictions;
  for (double ratio : {2.0, 0.05, 30.0, 1.0}) {
    points.push_back(point(250, 1, PointKind::tensile, 1e-6));
    points.back().line = static_cast<int>(points.size()) + 1;
    Prediction p;
    p.predicted_rate = 1e-6 / ratio;
    p.measured_over_predicted = ratio;
    predictions.push_back(p);
  }
  // The fifth point has no rate: it counts among the 5 points but not among the 4 with a rate.
  points.push_back(point(250, 2, PointKind::tensile));  // no rate: not counted
  predictions.emplace_back();
  const std::vector<std::string> lines = summary_lines("ICE", "c.csv", points, predictions);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "ICE: 5 measured points in c.csv, 4 with a strain rate:",
                       "  median |log10(measured/predicted)| 0.80; 2 of 4 within a factor of 10.",
                       "  Worst: line 4, -23.15 C, 1 MPa tensile:",
                       "    measured 1e-06 /s, predicted 3.333e-08 /s (ELASTIC), ratio 30.",
                   }));
  EXPECT_EQ(summary_lines("ICE", "c.csv", {}, {}), std::vector<std::string>{"No measured points of ICE in c.csv."});
}

TEST(Predictions, PointsOutsideTheAxesAreNotDrawn) {
  Copper cu;
  std::vector<MeasuredPoint> points = {point(900, 40, PointKind::tensile, 1e-5), point(900, 1e6, PointKind::shear, 1),
                                       point(900, 40, PointKind::tensile)};
  std::vector<Prediction> predictions;
  for (const MeasuredPoint& p : points) predictions.push_back(cu.at(p));
  std::vector<std::string> not_drawn;
  const auto marks = place_points(points, predictions, false, point_axes(cu.data, false), false, "c.csv", not_drawn);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].label, "−5.0");
  EXPECT_NEAR(marks[0].at.y, std::log10(predictions[0].sigma_over_mu), 1e-15);
  EXPECT_FALSE(marks[1].measured);
  EXPECT_EQ(not_drawn, (std::vector<std::string>{"The point on line 2 of c.csv (626.9 C, 1e+06 MPa shear)",
                                                 "  lies outside the map's axes: not drawn."}));
  // The strain-rate map needs the measured rate to place a point.
  not_drawn.clear();
  // Only the first point has a rate and lies inside the rate map's axes. Each of the other two
  // adds a pair of lines, four in all.
  const auto on_rate_map = place_points(points, predictions, true, point_axes(cu.data, true), false, "c.csv", not_drawn);
  ASSERT_EQ(on_rate_map.size(), 1u);
  EXPECT_NEAR(on_rate_map[0].at.y, std::log10(1e-5 * std::sqrt(3.0)), 1e-12);
  EXPECT_EQ(not_drawn.size(), 4u);
}

// Where the map has no temperatures, or the rate equations no finite rate,
// nothing is predicted: no infinite rate reported as elastic.
TEST(Predictions, NothingPredictedOutsideTheMapsTemperatures) {
  Copper cu;
  Copper raised;
  // Raising KorT- to 0.2 puts 100 K below the range of this copy of the map.
  raised.data.variables[material::v_kor_t_low] = 0.2;
  const struct {
    const char* what;
    Copper& map;
    double kelvin;
    const char* reason;
  } cases[] = {
      {"far above the melting point", cu, 1e6, kOutsideTemperatures},
      {"below a raised KorT-", raised, 100, kOutsideTemperatures},
      {"a hair above 0 K, where the rates overflow", cu, 1e-300, kNoFiniteRate},
      {"at the top of the range", cu, cu.data.parameters[material::p_t_melt], ""},
      {"near 0 K, still finite", cu, 1e-100, ""},
  };
  for (const auto& c : cases) {
    const MeasuredPoint measured = point(c.kelvin, 1, PointKind::tensile, 1e-6);
    const Prediction p = c.map.at(measured);
    EXPECT_EQ(p.not_predicted, c.reason) << c.what;
    // A non-empty reason means no ratio is set, but the measured shear rate still is.
    if (*c.reason) {
      EXPECT_FALSE(p.measured_over_predicted) << c.what;
      EXPECT_TRUE(p.measured_shear_rate) << c.what;
    } else {
      EXPECT_TRUE(std::isfinite(p.predicted_rate)) << c.what;
    }
  }

  std::string error;
  std::optional<PointsFile> file =
      read_points("temperature_k,stress_mpa,strain_rate\n1e6,1,1e-6\n900,40,1e-5\n", "t.csv", error);
  ASSERT_TRUE(file) << error;
  std::vector<Prediction> predictions;
  for (const MeasuredPoint& p : file->points) predictions.push_back(cu.at(p));
  std::vector<CsvRow> rows;
  ASSERT_TRUE(split_csv(report_csv(*file, file->points, predictions), rows, error));
  // The input has three columns, so from cell 5 on come predicted_rate, mechanism, ratio and
  // log10_ratio: the reason is in mechanism and the rest are empty.
  EXPECT_EQ(std::vector<std::string>(rows[1].cells.begin() + 5, rows[1].cells.end()),
            (std::vector<std::string>{"", "outside the map's temperature range", "", ""}));
  std::vector<std::string> lines;
  place_points(file->points, predictions, false, point_axes(cu.data, false), false, "t.csv", lines);
  // 1e6 K is 999726.85 °C, which prints as 9.997e+05 with 4 significant figures.
  EXPECT_EQ(lines, (std::vector<std::string>{"The point on line 2 of t.csv (9.997e+05 C, 1 MPa tensile)",
                                             "  lies outside the map's temperature range: not predicted, not drawn."}));
  lines.clear();
  place_points(file->points, predictions, true, point_axes(cu.data, true), false, "t.csv", lines);
  // The rate map places the point by its measured rate, so it is drawn there and its line says
  // only that it is not predicted.
  EXPECT_EQ(lines.at(1), "  lies outside the map's temperature range: not predicted.");
  const std::vector<std::string> summary = summary_lines("COPPER", "t.csv", file->points, predictions);
  EXPECT_EQ(summary.at(0), "COPPER: 2 measured points in t.csv, 1 with a strain rate:");
  // The summary's last line counts the one point outside the temperatures.
  EXPECT_EQ(summary.back(), "  1 not predicted, outside the map's range (named above).");
}

}  // namespace
}  // namespace points
