#include "map/map_figure.h"

#include <algorithm>
#include <cmath>

#include "map/grid.h"
#include "map/plot.h"
#include "map/rate_field.h"
#include "map/rate_grid.h"
#include "map/temperature_search.h"
#include "physics/rates.h"

namespace map {
namespace {

// Changes of field are narrowed to 1/2^10 of a cell: a few thousandths of a
// millimetre on a printed page.
constexpr int kBisections = 10;

// The stress/temperature plane: the physics straight at each point.
class StressPlane final : public FieldSampler {
 public:
  StressPlane(const PlaneGrid& grid, physics::MapConstants& map)
      : grid_(grid), map_(map), needs_(physics::rates_for_groups(map.groups)) {
    for (int i = 0; i <= grid.nx; ++i) columns_.push_back(physics::prepare_temperature(map, grid.x(i)));
    log_total_.resize(static_cast<size_t>((grid.nx + 1) * (grid.ny + 1)));
  }
  int node_field(int i, int j) override {
    const physics::RateResult r = physics::mechanism_rates(map_, columns_[static_cast<size_t>(i)], grid_.y(j), needs_);
    log_total_[static_cast<size_t>(j * (grid_.nx + 1) + i)] = std::log10(std::max(r.total, map_.rate_floor));
    return r.dominant;
  }
  int field_at(int i, int, double x, double y) override {
    if (x == grid_.x(i)) return at(columns_[static_cast<size_t>(i)], y);
    if (x == grid_.x(i + 1)) return at(columns_[static_cast<size_t>(i + 1)], y);
    return at(physics::prepare_temperature(map_, x), y);
  }
  const std::vector<double>& log_total() const { return log_total_; }

 private:
  int at(const physics::TemperatureConstants& column, double lambda) {
    return physics::mechanism_rates(map_, column, lambda, needs_).dominant;
  }
  const PlaneGrid& grid_;
  physics::MapConstants& map_;
  physics::RateNeeds needs_;
  std::vector<physics::TemperatureConstants> columns_;
  std::vector<double> log_total_;
};

// The strain-rate/stress plane. At the nodes the temperature comes from
// the search along the temperature at the node's stress; inside a cell it
// is interpolated between the corners, and the field is the mechanism
// that dominates at that temperature and the point's stress. The edges of
// the range are interpolated between the columns.
class RatePlane final : public FieldSampler {
 public:
  RatePlane(const PlaneGrid& grid, const RateGrid& rates, physics::MapConstants& map)
      : grid_(grid), rates_(rates), map_(map), needs_(physics::rates_for_groups(map.groups)),
        nodes_(prepare_nodes(rates, map)) {
    const size_t count = static_cast<size_t>((grid.nx + 1) * (grid.ny + 1));
    t_.resize(count);
    for (int i = 0; i <= grid.nx; ++i) {
      PhysicsTemperatureLine line(map, nodes_, grid.x(i));
      NodeRates node_rates;
      sample_nodes(rates, line, node_rates);
      above_.push_back(node_rates.run_max.back());
      below_.push_back(node_rates.run_min.back());
      for (int j = 0; j <= grid.ny; ++j) {
        const RatePoint p = find_temperature(rates, node_rates, line, grid.y(j), false);
        points_.push_back(p);
        t_[index(i, j)] = p.side == RangeSide::inside ? p.t : p.side == RangeSide::above ? rates.t_max : rates.t_min;
      }
    }
  }
  int node_field(int i, int j) override { return field_of(points_[static_cast<size_t>(i * (grid_.ny + 1) + j)]); }
  int field_at(int i, int j, double x, double y) override {
    const double u = (x - grid_.x(i)) / (grid_.x(i + 1) - grid_.x(i));
    const double v = (y - grid_.y(j)) / (grid_.y(j + 1) - grid_.y(j));
    if (y > lerp(above_, i, u)) return kFieldAboveRange;
    if (y < lerp(below_, i, u)) return kFieldBelowRange;
    const double t = (1 - u) * (1 - v) * t_[index(i, j)] + u * (1 - v) * t_[index(i + 1, j)] +
                     u * v * t_[index(i + 1, j + 1)] + (1 - u) * v * t_[index(i, j + 1)];
    return physics::mechanism_rates(map_, physics::prepare_temperature(map_, t), x, needs_).dominant;
  }
  // T/Tm at every node, the ends of the range outside it.
  const std::vector<double>& temperatures() const { return t_; }

 private:
  static int field_of(const RatePoint& p) {
    if (p.side == RangeSide::above) return kFieldAboveRange;
    if (p.side == RangeSide::below) return kFieldBelowRange;
    return p.mech;
  }
  size_t index(int i, int j) const { return static_cast<size_t>(j * (grid_.nx + 1) + i); }
  static double lerp(const std::vector<double>& v, int i, double u) {
    return (1 - u) * v[static_cast<size_t>(i)] + u * v[static_cast<size_t>(i + 1)];
  }
  const PlaneGrid& grid_;
  const RateGrid& rates_;
  physics::MapConstants& map_;
  physics::RateNeeds needs_;
  std::vector<physics::TemperatureConstants> nodes_;
  std::vector<RatePoint> points_;  // column by column
  std::vector<double> above_, below_;
  std::vector<double> t_;
};

void take_fields(MapFigure& figure, PlaneFields fields) {
  figure.fields = std::move(fields.outlines);
  figure.boundaries = std::move(fields.boundaries);
  figure.node_fields = std::move(fields.node_fields);
}

void describe(MapFigure& figure, const material::MaterialDataSet& data, const physics::MapConstants& physics) {
  figure.grain_size_um = data.variables[material::v_kor_gsz];
  figure.t_melt = physics.t_melt;
  figure.t_min = data.variables[material::v_kor_t_low];
  figure.t_max = data.variables[material::v_kor_t_high];
  figure.modulus_300k = physics::shear_modulus_at(physics, 300 / physics.t_melt);
}

// A step of round degrees that gives at most eight contours across the range.
double round_step(double span) {
  for (double step : {10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0, 1000.0})
    if (span / step <= 8) return step;
  return 2000;
}

}  // namespace

MapFigure stress_map_figure(const material::MaterialDataSet& data, physics::MapConstants physics, int columns,
                            int rows) {
  const MapGrid map_grid = make_grid(data);
  physics.rate_floor = map_grid.rate_floor;
  physics.sr_count = 0;
  MapFigure figure;
  figure.grid = {columns, rows, map_grid.t_min, map_grid.t_max, map_grid.lambda_min, map_grid.lambda_max};
  figure.x_min = map_grid.t_min;
  figure.x_max = map_grid.t_max;
  figure.y_min = map_grid.lambda_min;
  figure.y_max = map_grid.lambda_max;
  describe(figure, data, physics);

  StressPlane plane(figure.grid, physics);
  take_fields(figure, trace_fields(figure.grid, plane, kBisections));
  for (int c = 1; c <= map_grid.contours; ++c) {
    const double level = map_grid.level[static_cast<size_t>(c)];
    for (auto& line : trace_level(figure.grid, plane.log_total(), std::log10(level)))
      figure.contours.push_back({level, std::move(line)});
  }
  figure.rate_evaluations = physics.sr_count;
  return figure;
}

std::vector<double> figure_temperature_contours(const material::MaterialDataSet& data, bool& round) {
  using namespace material;
  const auto& v = data.variables;
  const double t_melt = data.parameters[p_t_melt];
  round = v[v_kor_tn1] == t_melt && v[v_kor_tnd] == 100 && rnd(v[v_kor_tnn]) == 10;
  if (!round) return make_rate_grid(data).contour_kelvin;
  const double low = v[v_kor_t_low] * t_melt, high = v[v_kor_t_high] * t_melt;
  const double step = round_step(high - low);
  std::vector<double> kelvin;
  // Round in degrees Celsius, inside the range, highest first.
  for (double c = std::floor((high - 273.15) / step) * step; c + 273.15 > low; c -= step)
    if (c + 273.15 < high && c + 273.15 > 0) kelvin.push_back(c + 273.15);
  return kelvin;
}

MapFigure rate_map_figure(const material::MaterialDataSet& data, physics::MapConstants physics, int columns,
                          int rows) {
  const RateGrid rates = make_rate_grid(data);
  physics.rate_floor = rates.rate_floor;
  physics.sr_count = 0;
  MapFigure figure;
  figure.rate_map = true;
  figure.x_axis = FigureAxis::log10_sigma_over_mu;
  figure.y_axis = FigureAxis::log10_strain_rate;
  figure.grid = {columns, rows, rates.lambda_min, rates.lambda_max, rates.rho_min, rates.rho_max};
  figure.x_min = rates.lambda_min;
  figure.x_max = rates.lambda_max;
  figure.y_min = rates.rho_min;
  figure.y_max = rates.rho_max;
  describe(figure, data, physics);

  RatePlane plane(figure.grid, rates, physics);
  take_fields(figure, trace_fields(figure.grid, plane, kBisections));
  for (double kelvin : figure_temperature_contours(data, figure.round_temperatures))
    for (auto& line : trace_level(figure.grid, plane.temperatures(), kelvin / physics.t_melt))
      figure.contours.push_back({kelvin, std::move(line)});
  figure.rate_evaluations = physics.sr_count;
  return figure;
}

}  // namespace map
