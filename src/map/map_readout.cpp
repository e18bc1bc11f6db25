#include "map/map_readout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "map/grid.h"
#include "map/map_csv.h"
#include "map/rate_field.h"
#include "map/rate_grid.h"
#include "map/temperature_search.h"
#include "physics/rates.h"

namespace map {
namespace {

// 32 x 24 cells, each halved up to four times: the finest cells are about
// a pixel of a figure shown across a screen.
constexpr int kColumns = 32, kRows = 24, kDepth = 4;
constexpr int kModulusSamples = 256;
// The rates are kept this many decades below the floor, so that where one
// passes the floor the page shows the bend where the truth has it.
constexpr double kDecadesBelowFloor = 2;

std::vector<QuantityRule> rate_rules(double log_floor) {
  std::vector<QuantityRule> rules;
  for (physics::MechanismId m : kRateMechanisms)
    rules.push_back({std::string(physics::mechanism_plot_label(m)), kRateTolerance, log_floor, kDecadesBelowFloor});
  return rules;
}

// The map's constants with the floor lowered below what the page keeps,
// so that the rates go on below the floor as the equations give them.
physics::MapConstants below_floor(const physics::MapConstants& map) {
  physics::MapConstants raw = map;
  raw.rate_floor = map.rate_floor * std::pow(10.0, -2 * kDecadesBelowFloor);
  return raw;
}

// The eight rates of a point as log10.
void rates_of(physics::MapConstants& raw, const physics::TemperatureConstants& column, double lambda,
              std::span<double> out) {
  const physics::RateResult r = physics::mechanism_rates(raw, column, lambda);
  for (size_t k = 0; k < kRateMechanisms.size(); ++k) out[k] = std::log10(r.rates[kRateMechanisms[k]]);
}

// The stress/temperature plane: T/Tm across, log10(stress/modulus) up.
class StressReadout final : public ReadoutSampler {
 public:
  explicit StressReadout(physics::MapConstants& map)
      : map_(map), raw_(below_floor(map)), needs_(physics::rates_for_groups(map.groups)) {}
  bool values(double t, double lambda, std::span<double> out, std::span<double>) override {
    const physics::TemperatureConstants& c = column(t);
    rates_of(raw_, c, lambda, out);
    out[kRateMechanisms.size()] = std::log10(physics::mechanism_rates(map_, c, lambda, needs_).total);
    return true;
  }

 private:
  const physics::TemperatureConstants& column(double t) {
    auto [it, added] = columns_.try_emplace(t);
    if (added) it->second = physics::prepare_temperature(map_, t);
    return it->second;
  }
  physics::MapConstants& map_;
  physics::MapConstants raw_;
  physics::RateNeeds needs_;
  std::unordered_map<double, physics::TemperatureConstants> columns_;  // by T/Tm
};

// The strain-rate/stress plane: log10(stress/modulus) across, log10 of the
// strain rate up; at each point the temperature of the map's search, to
// its tolerance, as the CSV file has it. Each rate spreads as far as it
// moves within that tolerance, which near 0 K, where a rate climbs
// steeply with the temperature, is more than the page may be off.
class RateReadout final : public ReadoutSampler {
 public:
  RateReadout(const RateGrid& grid, physics::MapConstants& map, double log_floor)
      : grid_(grid), map_(map), raw_(below_floor(map)), nodes_(prepare_nodes(grid, map)),
        kept_from_(log_floor - kDecadesBelowFloor) {}
  bool values(double lambda, double rho, std::span<double> out, std::span<double> spread) override {
    PhysicsTemperatureLine line(map_, nodes_, lambda);
    auto [it, added] = node_rates_.try_emplace(lambda);
    if (added) sample_nodes(grid_, line, it->second);
    const RatePoint p = find_temperature(grid_, it->second, line, rho, true);
    if (p.side != RangeSide::inside) return false;
    rates_of(raw_, physics::prepare_temperature(map_, p.t), lambda, out);
    out[kRateMechanisms.size()] = p.t;
    // One step of the tolerance up: the rates' slopes barely change across it.
    std::array<double, kRateMechanisms.size()> near{};
    rates_of(raw_, physics::prepare_temperature(map_, p.t + kTemperatureTolerance), lambda, near);
    for (size_t k = 0; k < near.size(); ++k)
      spread[k] = std::abs(std::max(near[k], kept_from_) - std::max(out[k], kept_from_));
    return true;
  }

 private:
  const RateGrid& grid_;
  physics::MapConstants& map_;
  physics::MapConstants raw_;
  std::vector<physics::TemperatureConstants> nodes_;
  std::unordered_map<double, NodeRates> node_rates_;  // by stress
  double kept_from_;  // log10 of the lowest rate the page keeps
};

}  // namespace

MapReadout map_readout(const MapFigure& figure, const material::MaterialDataSet& data,
                       physics::MapConstants physics) {
  MapReadout out;
  const RateGrid rates = make_rate_grid(data);
  physics.rate_floor = figure.rate_map ? rates.rate_floor : make_grid(data).rate_floor;
  out.log_floor = std::log10(physics.rate_floor);

  std::vector<QuantityRule> rules = rate_rules(out.log_floor);
  const PlaneGrid cells{kColumns, kRows, figure.x_min, figure.x_max, figure.y_min, figure.y_max};
  if (figure.rate_map) {
    rules.push_back({"t_over_tm", kTemperatureReadTolerance});
    RateReadout sampler(rates, physics, out.log_floor);
    out.grid = build_readout_grid(cells, kDepth, rules, sampler);
  } else {
    rules.push_back({"total", kRateTolerance, out.log_floor});
    StressReadout sampler(physics);
    out.grid = build_readout_grid(cells, kDepth, rules, sampler);
  }

  out.t_from = figure.t_min;
  out.t_to = figure.t_max;
  for (int k = 0; k <= kModulusSamples; ++k)
    out.modulus_gpa.push_back(
        physics::prepare_temperature(physics, out.t_from + (out.t_to - out.t_from) * k / kModulusSamples).mu);
  return out;
}

}  // namespace map
