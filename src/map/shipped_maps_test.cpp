// The guard of the shipped data: every shipped material's map, drawn with
// either contour method, shows the fields a deformation-mechanism map of a
// crystalline solid has, so that a data change that breaks a map is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "map/map_run.h"
#include "map/shipped_data.h"
#include "map/test_support.h"
#include "physics/mechanisms.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace map {
namespace {

using namespace physics;

// The fields that get a label, as draw_field_labels decides.
bool labelled(const FieldSums& sums, int m, const MapGrid& g) {
  double n = g.steps;
  return sums.sum_w[m] > n * n / 100 && sums.sum_w[m] > 4;
}

// Where the label of a field goes on the stress axis: its centre of weight,
// as log10 of stress / modulus.
double field_centre(const FieldSums& sums, int m, const MapGrid& g) {
  double fraction = sums.sum_y[m] / (g.steps * sums.sum_w[m]);
  return g.lambda_min + fraction * (g.lambda_max - g.lambda_min);
}

// The labelled fields from the bottom of the stress axis up, for messages.
std::string fields_by_height(const FieldSums& sums, const MapGrid& g) {
  std::multimap<double, int> by_centre;
  for (int m = 0; m < kMechanismCount; ++m)
    if (labelled(sums, m, g)) by_centre.emplace(field_centre(sums, m, g), m);
  std::ostringstream out;
  for (const auto& [centre, m] : by_centre) out << mechanism_plot_label(m) << " at " << centre << "; ";
  return out.str();
}

// The most contours that cross the inside of the plot area between two
// neighbouring columns, from the drawn segments: solid thin lines in the
// plot area that span a column (a boundary mark is 4 pixels wide) with an
// end off the top and bottom edges.
int most_contours_in_a_column(const platform::Graphics& g, const Plot& plot) {
  const platform::ScreenRect area{plot.x0, plot.y0, plot.x1, plot.y1};
  auto inside = [&](int y) { return y > plot.y0 && y < plot.y0 + plot.h; };
  std::map<int, int> per_column;
  for (const platform::LinePrimitive& l : testing::lines(g)) {
    if (l.clip != area || l.style != platform::LineStyle::solid || l.width != platform::kNormalWidth)
      continue;
    if (std::abs(l.x2 - l.x1) <= 4 || !(inside(l.y1) || inside(l.y2))) continue;
    ++per_column[std::min(l.x1, l.x2)];
  }
  int most = 0;
  for (const auto& [x, count] : per_column) most = std::max(most, count);
  return most;
}

TEST(ShippedMaps, EveryMaterialShowsTheFieldsOfADeformationMechanismMap) {
  const std::vector<std::string> names = testing::shipped_names();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    for (ContourMethod method : {ContourMethod::scan, ContourMethod::track}) {
      const material::MaterialDataSet data = testing::shipped(name);
      const MapGrid grid = make_grid(data);
      testing::PlotScreen screen;
      platform::FixedClock clock(platform::DateTime{1991, 12, 5, 4, 12, 0, 0});
      platform::ScriptedKeyboard keyboard("");
      MapConstants physics = prepare_material(data);
      const FieldSums sums =
          run_map(data, physics, {true, method, name}, {screen.plot, keyboard, clock, nullptr}).sums;
      SCOPED_TRACE(name + (method == ContourMethod::scan ? ", scanning: " : ", tracking: ") +
                   fields_by_height(sums, grid));

      EXPECT_TRUE(labelled(sums, mech_elastic, grid)) << "elastic";
      EXPECT_TRUE(labelled(sums, mech_boundary_diffusion, grid) || labelled(sums, mech_volume_diffusion, grid))
          << "diffusional flow";
      EXPECT_TRUE(labelled(sums, mech_power_law_ht, grid) || labelled(sums, mech_power_law_lt, grid))
          << "power-law creep";
      int top = mech_elastic;
      for (int m = 0; m < kMechanismCount; ++m)
        if (labelled(sums, m, grid) && field_centre(sums, m, grid) > field_centre(sums, top, grid)) top = m;
      EXPECT_TRUE(top == mech_obstacle_glide || top == mech_lattice_glide || top == mech_phonon_drag ||
                  top == mech_relativistic_drag)
          << "glide or drag at the top";
      // Lattice resistance matters only at high stress.
      if (labelled(sums, mech_lattice_glide, grid)) {
        EXPECT_GE(field_centre(sums, mech_lattice_glide, grid), -4) << "lattice glide below 1e-4 of the modulus";
      }

      EXPECT_GE(most_contours_in_a_column(screen.graphics, screen.plot), 3) << "strain-rate contours";
    }
  }
}

}  // namespace
}  // namespace map
