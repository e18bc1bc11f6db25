#include "map/map_figure.h"

#include <algorithm>
#include <cmath>

#include "map/grid.h"
#include "map/plot.h"
#include "map/rate_field.h"
#include "map/rate_grid.h"
#include "map/temperature_search.h"
#include "material/tables.h"
#include "physics/rates.h"

namespace map {
namespace {

// Changes of field are narrowed to 1/2^8 of a cell: a few thousandths of a
// millimetre on a printed page.
constexpr int kBisections = 8;
// A temperature that gives the rate of a point to this much (log10) is its
// temperature, for the field there.
constexpr double kClose = 0.01;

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
// is solved for at the point's stress, starting from the corners'
// temperatures, and the field is the mechanism that dominates there.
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
      for (int j = 0; j <= grid.ny; ++j) {
        const RatePoint p = find_temperature(rates, node_rates, line, grid.y(j), false);
        points_.push_back(p);
        t_[index(i, j)] = p.side == RangeSide::inside ? p.t : p.side == RangeSide::above ? rates.t_max : rates.t_min;
      }
    }
  }
  int node_field(int i, int j) override { return field_of(points_[static_cast<size_t>(i * (grid_.ny + 1) + j)]); }
  int field_at(int i, int j, double x, double y) override {
    // The temperature interpolated between the corners, where it gives the
    // rate closely enough; else solved for from there (across a step of
    // the temperature, where a mechanism sets in at a stress).
    const double u = (x - grid_.x(i)) / (grid_.x(i + 1) - grid_.x(i));
    const double v = (y - grid_.y(j)) / (grid_.y(j + 1) - grid_.y(j));
    const double t = (1 - u) * (1 - v) * t_[index(i, j)] + u * (1 - v) * t_[index(i + 1, j)] +
                     u * v * t_[index(i + 1, j + 1)] + (1 - u) * v * t_[index(i, j + 1)];
    const Probe guess = probe(t, x, y);
    // Beside the edge of the range the side of the edge is decided exactly.
    const bool by_edge = guess.excess < 0 ? corner_is(i, j, kFieldAboveRange) : corner_is(i, j, kFieldBelowRange);
    if (std::abs(guess.excess) < kClose && !by_edge) return guess.field;
    if (guess.excess < 0) {
      const Probe hottest = probe(rates_.t_max, x, y);
      return hottest.excess < 0 ? kFieldAboveRange : solve(guess, hottest, x, y).field;
    }
    const Probe coldest = probe(rates_.t_min, x, y);
    return coldest.excess > 0 ? kFieldBelowRange : solve(coldest, guess, x, y).field;
  }

 private:
  bool corner_is(int i, int j, int field) {
    return node_field(i, j) == field || node_field(i + 1, j) == field || node_field(i + 1, j + 1) == field ||
           node_field(i, j + 1) == field;
  }
  // The rate at a temperature against the rate wanted: log10 of their ratio.
  struct Probe {
    double t, excess;
    int field;
  };
  Probe probe(double t, double lambda, double rho) {
    const physics::RateResult r =
        physics::mechanism_rates(map_, physics::prepare_temperature(map_, t), lambda, needs_);
    return {t, std::log10(std::max(r.total, map_.rate_floor)) - rho, r.dominant};
  }
  // False position (Illinois) on 1/T, where an Arrhenius rate is a
  // straight line, until the rate is met closely enough.
  Probe solve(Probe lo, Probe hi, double lambda, double rho) {
    int side = 0;
    for (int k = 0; k < 40 && hi.t - lo.t > 1e-5; ++k) {
      if (std::abs(lo.excess) < kClose) return lo;
      if (std::abs(hi.excess) < kClose) return hi;
      const double wlo = side == -1 ? 0.5 : 1, whi = side == 1 ? 0.5 : 1;
      double t = (lo.t + hi.t) / 2;
      if (lo.t > 0) {
        const double a = 1 / lo.t, b = 1 / hi.t;
        const double inverse = (whi * hi.excess * a - wlo * lo.excess * b) / (whi * hi.excess - wlo * lo.excess);
        if (inverse < a && inverse > b) t = 1 / inverse;
      }
      const Probe m = probe(t, lambda, rho);
      if (m.excess < 0) {
        lo = m;
        side = side == -1 ? 0 : -1;
      } else {
        hi = m;
        side = side == 1 ? 0 : 1;
      }
    }
    return -lo.excess < hi.excess ? lo : hi;
  }
  static int field_of(const RatePoint& p) {
    if (p.side == RangeSide::above) return kFieldAboveRange;
    if (p.side == RangeSide::below) return kFieldBelowRange;
    return p.mech;
  }
  size_t index(int i, int j) const { return static_cast<size_t>(j * (grid_.nx + 1) + i); }
  const PlaneGrid& grid_;
  const RateGrid& rates_;
  physics::MapConstants& map_;
  physics::RateNeeds needs_;
  std::vector<physics::TemperatureConstants> nodes_;
  std::vector<RatePoint> points_;  // column by column
  std::vector<double> t_;          // T/Tm at the nodes, the range's ends outside it
};

void take_fields(MapFigure& figure, PlaneFields fields) {
  figure.fields = std::move(fields.outlines);
  figure.boundaries = std::move(fields.boundaries);
  figure.node_fields = std::move(fields.node_fields);
}

// A figure over the plot [x0, x1] x [y0, y1] on a grid of columns x rows
// cells, with what its title and axes need.
MapFigure start_figure(const material::MaterialDataSet& data, const physics::MapConstants& physics, PlaneGrid grid) {
  MapFigure figure;
  figure.grid = grid;
  figure.x_min = grid.x0;
  figure.x_max = grid.x1;
  figure.y_min = grid.y0;
  figure.y_max = grid.y1;
  figure.grain_size_um = data.variables[material::v_kor_gsz];
  figure.t_melt = physics.t_melt;
  figure.t_min = data.variables[material::v_kor_t_low];
  figure.t_max = data.variables[material::v_kor_t_high];
  figure.modulus_300k = physics::shear_modulus_at(physics, 300 / physics.t_melt);
  return figure;
}

// A step of round degrees that gives at most eight contours across the
// range: 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000 ... however wide.
double round_step(double span) {
  if (!std::isfinite(span)) return span;
  for (double decade = 10;; decade *= 10)
    for (double step : {1.0, 2.0, 2.5, 5.0})
      if (span / (step * decade) <= 8) return step * decade;
}

// The parts of a line inside y0..y1, cut where it leaves.
std::vector<std::vector<PlanePoint>> clipped(const std::vector<PlanePoint>& line, double y0, double y1) {
  std::vector<std::vector<PlanePoint>> out(1);
  auto inside = [&](PlanePoint p) { return p.y >= y0 && p.y <= y1; };
  auto edge = [&](PlanePoint a, PlanePoint b) {
    const double y = (b.y > y1 || a.y > y1) ? y1 : y0;
    const double s = (y - a.y) / (b.y - a.y);
    return PlanePoint{a.x + s * (b.x - a.x), y};
  };
  for (size_t k = 0; k < line.size(); ++k) {
    const PlanePoint p = line[k];
    if (k > 0 && inside(p) != inside(line[k - 1])) {
      out.back().push_back(edge(line[k - 1], p));
      if (!inside(p)) out.emplace_back();
    }
    if (inside(p)) out.back().push_back(p);
  }
  std::erase_if(out, [](const auto& part) { return part.size() < 2; });
  return out;
}

// A temperature contour of the strain-rate/stress figure: the total rate
// at its temperature across the stress axis, as the map draws it.
std::vector<std::vector<PlanePoint>> temperature_contour(physics::MapConstants& map, const MapFigure& figure,
                                                         double t) {
  constexpr int kSamples = 400;
  const physics::TemperatureConstants column = physics::prepare_temperature(map, t);
  const physics::RateNeeds needs = physics::rates_for_groups(map.groups);
  std::vector<PlanePoint> line;
  for (int k = 0; k <= kSamples; ++k) {
    const double lambda = figure.x_min + (figure.x_max - figure.x_min) * k / kSamples;
    const double total = physics::mechanism_rates(map, column, lambda, needs).total;
    if (total > map.rate_floor) line.push_back({lambda, std::log10(total)});
  }
  return clipped(line, figure.y_min, figure.y_max);
}

}  // namespace

MapFigure stress_map_figure(const material::MaterialDataSet& data, physics::MapConstants physics, int columns,
                            int rows) {
  const MapGrid map_grid = make_grid(data);
  physics.rate_floor = map_grid.rate_floor;
  physics.sr_count = 0;
  MapFigure figure = start_figure(
      data, physics, {columns, rows, map_grid.t_min, map_grid.t_max, map_grid.lambda_min, map_grid.lambda_max});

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
  MapFigure figure =
      start_figure(data, physics, {columns, rows, rates.lambda_min, rates.lambda_max, rates.rho_min, rates.rho_max});
  figure.rate_map = true;
  figure.x_axis = FigureAxis::log10_sigma_over_mu;
  figure.y_axis = FigureAxis::log10_strain_rate;

  RatePlane plane(figure.grid, rates, physics);
  take_fields(figure, trace_fields(figure.grid, plane, kBisections));
  for (double kelvin : figure_temperature_contours(data, figure.round_temperatures))
    for (auto& line : temperature_contour(physics, figure, kelvin / physics.t_melt))
      figure.contours.push_back({kelvin, std::move(line)});
  figure.rate_evaluations = physics.sr_count;
  return figure;
}

std::optional<AxisRefusal> refused_axis(const material::MaterialDataSet& data, bool rate_map) {
  using namespace material;
  struct End {
    int variable;
    double least, most;
    const char* why;
  };
  const End kTemperature[] = {{v_kor_t_low, 0, 10, "the T/Tm axis lies within 0 to 10"},
                              {v_kor_t_high, 0, 10, "the T/Tm axis lies within 0 to 10"}};
  const End kStress[] = {{v_kor_sy_low, 1e-40, 10, "the S/SY axis lies within 1e-40 to 10"},
                         {v_kor_sy_high, 1e-40, 10, "the S/SY axis lies within 1e-40 to 10"}};
  const End kRate[] = {{v_kor_r_low, 1e-40, 1e40, "the strain-rate axis lies within 1e-40 to 1e40 1/s"},
                       {v_kor_r_high, 1e-40, 1e40, "the strain-rate axis lies within 1e-40 to 1e40 1/s"}};
  // A stress limit that is not positive has no logarithm: the map itself
  // ends the run on it with the invalid-operation error, as it always has.
  for (const End& end : kStress)
    if (!(data.variables[static_cast<size_t>(end.variable)] > 0)) return std::nullopt;
  std::vector<End> ends(std::begin(kTemperature), std::end(kTemperature));
  ends.insert(ends.end(), std::begin(kStress), std::end(kStress));
  if (rate_map) ends.insert(ends.end(), std::begin(kRate), std::end(kRate));
  for (const End& end : ends) {
    const double value = data.variables[static_cast<size_t>(end.variable)];
    if (!(value >= end.least && value <= end.most))
      return AxisRefusal{std::string(variable_info(end.variable).key), value, end.why};
  }
  return std::nullopt;
}

}  // namespace map
