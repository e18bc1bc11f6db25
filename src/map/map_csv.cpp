#include "map/map_csv.h"

#include <array>
#include <charconv>
#include <cmath>

#include "physics/rates.h"

namespace map {
namespace {

// The eight rates' columns, one header for both maps.
std::string rate_header() {
  std::string out;
  for (const char* name : kRateColumnNames) out += std::string(",") + name;
  return out + "\n";
}

const std::string kStressHeader = "t_over_tm,t_k,sigma_over_mu,sigma_mpa,strain_rate,mechanism" + rate_header();
// The rate map's own columns first, as they have always been, then those
// it shares with the stress map.
const std::string kRateHeader = "sigma_over_mu,strain_rate,t_k,mechanism,t_over_tm,sigma_mpa" + rate_header();

// The cells of the eight rates, each led by its comma.
std::string rate_cells(const physics::RateResult& r) {
  std::string out;
  for (physics::MechanismId m : kRateMechanisms) out += "," + csv_number(r.rates[m]);
  return out;
}

// The cells after the strain rate of one point of the rate map: the
// temperature, the mechanism, and the point's rates evaluated again there.
std::string rate_point_cells(const RatePoint& p, double lambda, physics::MapConstants& physics) {
  // Outside the range: the twelve cells empty.
  if (p.side != RangeSide::inside) return std::string(11, ',');
  std::string out = csv_number(p.t * physics.t_melt) + "," + std::string(physics::mechanism_plot_label(p.mech));
  const physics::TemperatureConstants at = physics::prepare_temperature(physics, p.t);
  const physics::RateResult r = physics::mechanism_rates(physics, at, lambda);
  const double mpa = std::pow(10.0, lambda) * at.mu * 1000;
  return out + "," + csv_number(p.t) + "," + csv_number(mpa) + rate_cells(r);
}

}  // namespace

std::string csv_number(double value) {
  // Spreadsheets and pandas read these words; a bare "inf" they do not all.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc{} ? std::string(text, end) : "nan";
}

std::string stress_map_csv(const MapGrid& grid, physics::MapConstants& physics, int columns) {
  std::string out = kStressHeader;
  for (int j = 0; j < columns && j <= grid.steps; ++j) {
    const double t = column_temperature(grid, j);
    const physics::TemperatureConstants column = physics::prepare_temperature(physics, t);
    const std::string temperature = csv_number(t) + "," + csv_number(t * physics.t_melt) + ",";
    for (int k = 1; k <= grid.steps; ++k) {
      const double lambda = grid.lambda_min + (k - 0.5) * grid.lambda_step;
      const physics::RateResult r = physics::mechanism_rates(physics, column, lambda);
      const double sigma = std::pow(10.0, lambda);
      out += temperature + csv_number(sigma) + "," + csv_number(sigma * column.mu * 1000) + "," +
             csv_number(r.total) + "," + std::string(physics::mechanism_plot_label(r.dominant));
      out += rate_cells(r) + "\n";
    }
  }
  return out;
}

std::string rate_map_csv(const RateField& field, physics::MapConstants& physics) {
  std::string out = kRateHeader;
  const RateGrid& g = field.grid;
  for (int i = 0; i < field.columns; ++i) {
    const double lambda = column_stress(g, i);
    const std::string stress = csv_number(std::pow(10.0, lambda)) + ",";
    for (int j = 0; j <= g.steps; ++j) {
      out += stress + csv_number(std::pow(10.0, row_rate(g, j))) + ",";
      out += rate_point_cells(field.at(i, j), lambda, physics) + "\n";
    }
  }
  return out;
}

}  // namespace map
