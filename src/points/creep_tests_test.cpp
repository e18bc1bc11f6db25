// The shipped data held against the shipped creep tests: every row of
// creep-tests.csv, predicted as --points predicts it from the shipped data
// set of its material, lies within a factor of 10 of its measured rate, and
// where its source names the mechanism, the dominant one is of that kind.
// A row added to the file is held at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "map/grid.h"
#include "map/shipped_data.h"
#include "points/points_file.h"
#include "points/predictions.h"

namespace points {
namespace {

// What a source's name for a mechanism covers among the program's fields;
// none where the program has no such mechanism (then only the rate is held).
struct NamedMechanism {
  const char* name;
  std::vector<physics::MechanismId> fields;
};

const NamedMechanism kNamed[] = {
    {"dislocation creep", {physics::mech_power_law_ht, physics::mech_power_law_lt}},
    {"power-law creep", {physics::mech_power_law_ht, physics::mech_power_law_lt}},
    {"diffusional flow", {physics::mech_boundary_diffusion, physics::mech_volume_diffusion}},
    {"grain-boundary sliding", {}},
};

TEST(ShippedCreepTests, EveryRowWithinAFactorOfTenInItsNamedMechanism) {
  std::string error;
  const std::optional<PointsFile> file = load_points(std::string(KORVEL_DATA_DIR) + "/creep-tests.csv", error);
  ASSERT_TRUE(file) << error;
  ASSERT_TRUE(file->has_material);
  size_t named_column = file->header.size();
  for (size_t k = 0; k < file->header.size(); ++k)
    if (file->header[k] == "source_mechanism") named_column = k;
  ASSERT_LT(named_column, file->header.size());
  ASSERT_FALSE(file->points.empty());

  for (const MeasuredPoint& point : file->points) {
    const std::string row = point.material + " on line " + std::to_string(point.line) + " (" + condition_text(point) + ")";
    const std::vector<std::string> names = map::testing::shipped_names();
    ASSERT_NE(std::find(names.begin(), names.end(), point.material), names.end()) << row << ": not shipped";
    const material::MaterialDataSet data = map::testing::shipped(point.material);
    const Prediction p = predict(point, data, physics::prepare_material(data), map::make_grid(data).rate_floor);
    ASSERT_TRUE(p.measured_over_predicted) << row << ": no measured rate";
    EXPECT_LE(std::abs(std::log10(*p.measured_over_predicted)), 1)
        << row << ": measured " << *point.strain_rate << " /s, predicted " << p.predicted_rate << " /s ("
        << physics::mechanism_plot_label(p.mechanism) << ")";

    const std::string& named = point.cells[named_column];
    if (named.empty()) continue;
    const NamedMechanism* known = nullptr;
    for (const NamedMechanism& n : kNamed)
      if (named == n.name) known = &n;
    ASSERT_TRUE(known) << row << ": the mechanism \"" << named << "\" is not one the guard knows";
    if (known->fields.empty()) continue;
    EXPECT_TRUE(std::find(known->fields.begin(), known->fields.end(), p.mechanism) != known->fields.end())
        << row << ": " << named << " measured, " << physics::mechanism_plot_label(p.mechanism) << " predicted";
  }
}

}  // namespace
}  // namespace points
