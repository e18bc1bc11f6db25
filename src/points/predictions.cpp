/*
 * Turns measured points into predictions from a data set's rate equations, then writes them out
 * and places them on a map. predict works out each point's T/Tm, σs/μ, predicted rate and
 * mechanism. report_csv and summary_lines write these out, and point_axes with place_points put
 * them on a map. Those later functions take points and predictions as parallel vectors, where
 * index k of one belongs to index k of the other, so the predictions must be built in the order of
 * the points. Tensile values are turned into shear with the factor √3 before the physics sees
 * them, and turned back afterwards.
 */
#include "points/predictions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "map/grid.h"
#include "map/map_csv.h"
#include "map/rate_grid.h"
#include "material/tables.h"
#include "physics/rates.h"

namespace points {
namespace {

// The tensile–shear factor: σs = σ/√3 and γ̇ = √3·ε̇.
const double kSqrt3 = std::sqrt(3.0);

// fixed(0.801, 2) gives "0.80", the median's form in the summary.
std::string fixed(double value, int decimals) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// %g with `digits` significant figures: a predicted 1e-6/30 with 4 digits gives "3.333e-08", and a
// ratio of 30 with 3 digits gives "30".
std::string general(double value, int digits) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

}  // namespace

// A tensile 40 MPa is a shear stress of about 23.09 MPa. A shear stress passes through unchanged.
double shear_stress(double stress, PointKind kind) { return kind == PointKind::tensile ? stress / kSqrt3 : stress; }
// A tensile 1e-5 /s is a shear rate of about 1.732e-5 /s.
double shear_rate(double rate, PointKind kind) { return kind == PointKind::tensile ? rate * kSqrt3 : rate; }

Prediction predict(const MeasuredPoint& point, const material::MaterialDataSet& data,
                   const physics::MapConstants& physics, double rate_floor) {
  // The caller's prepared constants are copied, so this point's rate floor and grain size do not
  // change them for the next point.
  physics::MapConstants at_point = physics;
  at_point.rate_floor = rate_floor;
  Prediction p;
  const double map_grain_um = data.variables[material::v_kor_gsz];
  p.grain_size_um = point.grain_size_um.value_or(map_grain_um);
  // A point counts as at another grain size only if it differs from the data set's by more than
  // 1e-9 of it. A point with no grain size takes the data set's, so it never counts.
  p.other_grain_size = std::abs(p.grain_size_um - map_grain_um) > 1e-9 * std::abs(map_grain_um);
  // The prepared grain size is scaled by the ratio of sizes, so its unit stays whatever the
  // physics uses. For example, 10 µm against a data set's 100 µm gives a tenth of it.
  at_point.grain_size = physics.grain_size * (p.grain_size_um / map_grain_um);
  // If the data set's grain size is not above 0 (or is NaN), the ratio means nothing, so the
  // point's µm are turned straight into metres.
  if (!(map_grain_um > 0)) at_point.grain_size = p.grain_size_um * 1e-6;

  p.t_over_tm = point.temperature_k / physics.t_melt;
  if (point.strain_rate) p.measured_shear_rate = shear_rate(*point.strain_rate, point.kind);
  // mu comes in GPa, which is why the stress in MPa is divided by mu·1000 just below.
  const physics::TemperatureConstants column = physics::prepare_temperature(at_point, p.t_over_tm);
  p.modulus_gpa = column.mu;
  p.sigma_over_mu = shear_stress(point.stress_mpa, point.kind) / (column.mu * 1000);
  const map::MapGrid grid = map::make_grid(data);
  // Written as a negated range so that a NaN T/Tm also fails. Both ends are included, so a point
  // exactly at t_max is still predicted.
  if (!(p.t_over_tm >= grid.t_min && p.t_over_tm <= grid.t_max)) {
    p.not_predicted = kOutsideTemperatures;
    return p;
  }
  // mechanism_rates takes the map's stress coordinate, log10(σs/μ).
  const physics::RateResult r = physics::mechanism_rates(at_point, column, std::log10(p.sigma_over_mu));
  // A rate that overflows, as just above 0 K, is reported as not predicted rather than shown as a
  // number.
  if (!std::isfinite(r.total)) {
    p.not_predicted = kNoFiniteRate;
    return p;
  }
  p.shear_rate = r.total;
  p.mechanism = r.dominant;
  // The shear rate is turned back into the point's own kind. The measured rate is of that kind
  // too, so the ratio just below needs no factor.
  p.predicted_rate = point.kind == PointKind::tensile ? r.total / kSqrt3 : r.total;
  if (point.strain_rate) p.measured_over_predicted = *point.strain_rate / p.predicted_rate;
  return p;
}

std::string report_csv(const PointsFile& file, const std::vector<MeasuredPoint>& points,
                       const std::vector<Prediction>& predictions) {
  std::string out;
  // A comma follows each header cell, so the six added columns come straight after the input's.
  for (const std::string& column : file.header) out += csv_cell(column) + ",";
  out += "t_over_tm,sigma_over_mu,predicted_rate,mechanism,measured_over_predicted,log10_ratio\n";
  for (size_t k = 0; k < points.size(); ++k) {
    const Prediction& p = predictions[k];
    for (const std::string& cell : points[k].cells) out += csv_cell(cell) + ",";
    out += map::csv_number(p.t_over_tm) + "," + map::csv_number(p.sigma_over_mu) + ",";
    // Without a prediction, predicted_rate is left empty and the reason goes in the mechanism
    // column.
    if (!p.not_predicted.empty())
      out += "," + csv_cell(p.not_predicted) + ",";
    else
      out += map::csv_number(p.predicted_rate) + "," + std::string(physics::mechanism_plot_label(p.mechanism)) + ",";
    // predict sets the ratio only when it made a prediction and the point has a measured rate.
    // Otherwise the single comma below leaves both of the last two cells empty.
    if (p.measured_over_predicted)
      out += map::csv_number(*p.measured_over_predicted) + "," + map::csv_number(std::log10(*p.measured_over_predicted));
    else
      out += ",";
    out += "\n";
  }
  return out;
}

// The axes come in the order x_min, x_max, y_min, y_max. On the rate map x is the grid's stress
// span (lambda) and y its rate span (rho). On the other map x is T/Tm and y is stress.
map::PointAxes point_axes(const material::MaterialDataSet& data, bool rate_map) {
  if (rate_map) {
    const map::RateGrid g = map::make_rate_grid(data);
    return {g.lambda_min, g.lambda_max, g.rho_min, g.rho_max};
  }
  const map::MapGrid g = map::make_grid(data);
  return {g.t_min, g.t_max, g.lambda_min, g.lambda_max};
}

std::vector<map::MapPoint> place_points(const std::vector<MeasuredPoint>& points,
                                        const std::vector<Prediction>& predictions, bool rate_map,
                                        const map::PointAxes& axes, bool file_labels, const std::string& file_name,
                                        std::vector<std::string>& not_drawn) {
  std::vector<map::MapPoint> out;
  for (size_t k = 0; k < points.size(); ++k) {
    const MeasuredPoint& point = points[k];
    const Prediction& p = predictions[k];
    const std::string which = "The point on line " + std::to_string(point.line) + " of " + file_name + " (" +
                              condition_text(point) + ")";
    std::string why_not_drawn;
    map::MapPoint m;
    // On the strain-rate map the y coordinate is the measured rate, so a point without one has no
    // place there.
    if (rate_map && !p.measured_shear_rate) {
      why_not_drawn = "has no measured rate: not drawn on the strain-rate map.";
    } else {
      // predict sets measured_shear_rate even when it predicts nothing, so a point outside the
      // map's temperatures can still be drawn on the rate map.
      m.at = rate_map ? map::PlanePoint{std::log10(p.sigma_over_mu), std::log10(*p.measured_shear_rate)}
                      : map::PlanePoint{p.t_over_tm, std::log10(p.sigma_over_mu)};
      // Negated so that a NaN coordinate also counts as outside.
      if (!(m.at.x >= axes.x_min && m.at.x <= axes.x_max && m.at.y >= axes.y_min && m.at.y <= axes.y_max))
        why_not_drawn = "lies outside the map's axes: not drawn.";
    }
    // A point that is not predicted always gets a pair of lines. Its second line says whether it
    // is also left undrawn.
    if (!p.not_predicted.empty())
      not_drawn.insert(not_drawn.end(), {which, "  lies " + p.not_predicted + ": not predicted" +
                                                    (why_not_drawn.empty() ? "." : ", not drawn.")});
    else if (!why_not_drawn.empty())
      not_drawn.insert(not_drawn.end(), {which, "  " + why_not_drawn});
    if (!why_not_drawn.empty()) continue;
    m.measured = point.strain_rate.has_value();
    m.other_grain_size = p.other_grain_size;
    m.line = point.line;
    // With file_labels the label cell is used, even if empty. Otherwise log10 of the measured rate
    // with one decimal is used: 1e-5 gives "-5.0", and its sign becomes a Unicode minus, "−5.0". A
    // point with no rate gets no label.
    if (file_labels) {
      m.label = point.label;
    } else if (point.strain_rate) {
      char text[16];
      std::snprintf(text, sizeof text, "%.1f", std::log10(*point.strain_rate));
      m.label = text;
      if (m.label.front() == '-') m.label.replace(0, 1, "−");
    }
    out.push_back(std::move(m));
  }
  return out;
}

std::string condition_text(const MeasuredPoint& point) {
  char text[96];
  // The temperature is shown in °C with 4 significant figures: 900 K gives "626.9".
  std::snprintf(text, sizeof text, "%.4g C, %.4g MPa %s", point.temperature_k - 273.15, point.stress_mpa,
                point.kind == PointKind::tensile ? "tensile" : "shear");
  std::string out = text;
  if (point.grain_size_um) out += ", d = " + general(*point.grain_size_um, 6) + " um";
  return out;
}

std::vector<std::string> summary_lines(const std::string& material, const std::string& file_name,
                                       const std::vector<MeasuredPoint>& points,
                                       const std::vector<Prediction>& predictions) {
  std::vector<std::string> lines;
  if (points.empty()) {
    lines.push_back("No measured points of " + material + " in " + file_name + ".");
    return lines;
  }
  std::vector<double> misses;  // |log10(measured / predicted)|
  size_t worst = 0;
  for (size_t k = 0; k < points.size(); ++k) {
    if (!predictions[k].measured_over_predicted) continue;
    const double miss = std::abs(std::log10(*predictions[k].measured_over_predicted));
    // The first point with a ratio becomes the worst. After that a point replaces it only with a
    // strictly larger miss, so ties keep the earlier line, and a NaN miss never becomes the worst.
    if (misses.empty() || miss > std::abs(std::log10(*predictions[worst].measured_over_predicted))) worst = k;
    // A NaN miss is stored as infinity, so the sort has an order and the point counts as beyond a
    // factor of 10.
    misses.push_back(std::isnan(miss) ? HUGE_VAL : miss);
  }
  std::string head = material + ": " + std::to_string(points.size()) + " measured point" +
                     (points.size() == 1 ? "" : "s") + " in " + file_name;
  const long unpredicted = std::count_if(predictions.begin(), predictions.end(),
                                         [](const Prediction& p) { return !p.not_predicted.empty(); });
  const std::string not_predicted =
      "  " + std::to_string(unpredicted) + " not predicted, outside the map's range (named above).";
  if (misses.empty()) {
    lines.push_back(head + ", none with a strain rate to compare.");
    if (unpredicted > 0) lines.push_back(not_predicted);
    return lines;
  }
  std::vector<double> sorted = misses;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  // Ratios 2, 0.05, 30 and 1 give misses 0.301, 1.301, 1.477 and 0. Sorted, the middle two are
  // 0.301 and 1.301, so the median is 0.801, printed as "0.80".
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  // A miss of at most 1 means within a factor of 10 either way. In the example above, 2 of the 4
  // points qualify.
  const long within = std::count_if(sorted.begin(), sorted.end(), [](double m) { return m <= 1; });
  lines.push_back(head + ", " + std::to_string(n) + " with a strain rate:");
  lines.push_back("  median |log10(measured/predicted)| " + fixed(median, 2) + "; " + std::to_string(within) +
                  " of " + std::to_string(n) + " within a factor of 10.");
  // worst always points at a point with a ratio here, because misses is not empty, so its
  // strain_rate and ratio can be dereferenced.
  const MeasuredPoint& w = points[worst];
  const Prediction& p = predictions[worst];
  lines.push_back("  Worst: line " + std::to_string(w.line) + ", " + condition_text(w) + ":");
  lines.push_back("    measured " + general(*w.strain_rate, 4) + " /s, predicted " + general(p.predicted_rate, 4) +
                  " /s (" + std::string(physics::mechanism_plot_label(p.mechanism)) + "), ratio " +
                  general(*p.measured_over_predicted, 3) + ".");
  if (unpredicted > 0) lines.push_back(not_predicted);
  return lines;
}

}  // namespace points
