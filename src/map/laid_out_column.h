// Columns laid out by hand for the map run's tests: the strain rate rises
// log-linearly with the stress, and the dominant mechanism changes at given
// stresses. Every evaluation is recorded.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "map/map_state.h"

namespace map::testing {

class LaidOutColumn : public ColumnRates {
 public:
  // Fields from the bottom up: the mechanism below each upper edge; the
  // last mechanism reaches to the top.
  LaidOutColumn(std::vector<std::pair<double, MechanismId>> fields, MechanismId top)
      : fields_(std::move(fields)), top_(top) {}

  // rate = 10^(decades_per_unit * (lambda - unit_rate_at)), but at least
  // `floor` (a flat elastic part at low stress).
  LaidOutColumn& rates(double decades_per_unit, double unit_rate_at, double floor = 0) {
    slope_ = decades_per_unit;
    unit_at_ = unit_rate_at;
    floor_ = floor;
    return *this;
  }
  LaidOutColumn& zero_kelvin_flow_stress(double lambda0) {
    lambda0_ = lambda0;
    return *this;
  }

  MechanismId mech_at(double lambda) const {
    for (const auto& [edge, mech] : fields_)
      if (lambda < edge) return mech;
    return top_;
  }
  double rate_at(double lambda) const {
    return std::max(floor_, std::pow(10.0, slope_ * (lambda - unit_at_)));
  }

  PointRate at(double lambda) override {
    evaluated.push_back(lambda);
    return {rate_at(lambda), mech_at(lambda), lambda0_};
  }

  std::vector<double> evaluated;

 private:
  std::vector<std::pair<double, MechanismId>> fields_;
  MechanismId top_;
  double slope_ = 1, unit_at_ = 0, floor_ = 0;
  std::optional<double> lambda0_;
};

// A grid over lambda -6..-2 with `steps` steps, contours from `first`
// (1/s) rising by `factor`, and the temperature axis 0..1.
inline MapGrid test_grid(int steps, int contours, double first = 0.1, double factor = 10) {
  MapGrid g;
  g.steps = steps;
  g.t_min = 0;
  g.t_max = 1;
  g.t_step = 1.0 / steps;
  g.stress_low = 1e-6;
  g.stress_high = 1e-2;
  g.lambda_min = -6;
  g.lambda_max = -2;
  g.lambda_step = 4.0 / steps;
  g.contours = contours;
  g.level[0] = first / factor;
  for (int i = 1; i <= kMaxContours; ++i) g.level[i] = g.level[i - 1] * factor;
  g.tolerance = std::sqrt(factor);
  return g;
}

}  // namespace map::testing
