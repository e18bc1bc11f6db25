#include "map/rate_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "map/map_csv.h"
#include "map/shipped_data.h"
#include "map/test_support.h"
#include "platform/image_files.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace map {
namespace {

using testing::PlotScreen;
using testing::shipped;

struct Drawn {
  PlotScreen screen;
  RateMapResult result;
};

// A keyboard on which Esc is waiting, as between columns of a map.
class EscWaiting : public platform::Keyboard {
 public:
  int read_key() override { return 27; }
  bool key_pressed() override { return true; }
  void wait_for_key() override {}
};

void draw(Drawn& d, const std::string& name, void (*change)(material::MaterialDataSet&) = nullptr,
          bool esc = false) {
  material::MaterialDataSet data = shipped(name);
  if (change) change(data);
  physics::MapConstants physics = physics::prepare_material(data);
  platform::FixedClock clock;
  platform::ScriptedKeyboard scripted("");
  EscWaiting waiting;
  platform::Keyboard& keyboard = esc ? static_cast<platform::Keyboard&>(waiting) : scripted;
  MapRunOptions options;
  options.fast_run = !esc;
  options.material_name = name;
  d.result = run_rate_map(data, physics, options, MapRunIo{d.screen.plot, keyboard, clock}, false);
}

std::set<std::string> texts(const platform::Graphics& g) {
  std::set<std::string> out;
  for (const platform::Primitive& p : g.primitives())
    if (const auto* t = std::get_if<platform::TextPrimitive>(&p)) out.insert(t->text);
  return out;
}

// The whole COPPER map, kept in the build tree for a look.
TEST(RateMap, CopperHasTheFieldsOfAnFccMetalAndItsTemperatureContours) {
  Drawn d;
  draw(d, "COPPER");
  const platform::Graphics& g = d.screen.graphics;
  std::string dir = MAP_TEST_OUTPUT_DIR, error;
  ASSERT_TRUE(platform::write_png(g, dir + "/copper_rate_map.png", error)) << error;
  ASSERT_TRUE(platform::write_svg(g, dir + "/copper_rate_map.svg", error)) << error;

  EXPECT_FALSE(d.result.aborted);
  EXPECT_EQ(d.result.field.columns, d.result.field.grid.steps + 1);
  std::set<std::string> drawn = texts(g);
  for (const char* label : {"DIFF-B", "PL-(HT)", "OBSTCLE", "COPPER", "  TEMPERATURES   "})
    EXPECT_TRUE(drawn.count(label)) << label;
  EXPECT_FALSE(d.result.boundaries.empty());
}

// Odd variables draw a map all the same, or stop with run-time error 207
// where an axis has no logarithm; Esc stops after the first column.
TEST(RateMap, OddVariablesAndAnEarlyEnd) {
  using material::MaterialDataSet;
  struct Case {
    const char* what;
    void (*change)(MaterialDataSet&);
    int columns;  // -1: error 207
  } cases[] = {
      {"rate limits reversed", [](MaterialDataSet& d) { std::swap(d.variables[10], d.variables[11]); }, 41},
      {"rate limits equal", [](MaterialDataSet& d) { d.variables[11] = d.variables[10]; }, 41},
      {"one contour", [](MaterialDataSet& d) { d.variables[14] = 1; }, 41},
      {"contours below 0 K", [](MaterialDataSet& d) { d.variables[12] = 150, d.variables[13] = 100; }, 41},
      {"no contours", [](MaterialDataSet& d) { d.variables[14] = 0; }, 41},
      {"two steps", [](MaterialDataSet& d) { d.variables[1] = 2; }, 3},
      {"lower rate limit zero", [](MaterialDataSet& d) { d.variables[10] = 0; }, -1},
      {"upper rate limit negative", [](MaterialDataSet& d) { d.variables[11] = -1; }, -1},
  };
  for (const Case& c : cases) {
    Drawn d;
    if (c.columns < 0) {
      try {
        draw(d, "COPPER", c.change);
        ADD_FAILURE() << c.what << ": no error";
      } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number, platform::error_invalid_float_operation) << c.what;
      }
      continue;
    }
    draw(d, "COPPER", c.change);
    EXPECT_EQ(d.result.field.columns, c.columns) << c.what;
  }
  Drawn early;
  draw(early, "COPPER", nullptr, true);
  EXPECT_TRUE(early.result.aborted);
  EXPECT_EQ(early.result.field.columns, 1);
}

// The cells of a CSV line; a line that ends in a comma ends in an empty cell.
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
  if (!line.empty() && line.back() == ',') out.push_back("");
  return out;
}

double number(const std::string& cell) { return std::strtod(cell.c_str(), nullptr); }

// Whether the eight rates of a row (b_diff .. rel_drag) make `label` the
// dominant mechanism: diffusion (the larger of its two, the later on a tie)
// in parallel with glide and drag in series, where the slower of the two
// controls, glide on a tie. Lattice glide may be of either group, so only
// its rate above diffusion is asked.
bool dominant_by_rates(const std::string& label, const double (&r)[8]) {
  enum { b_diff, v_diff, plc_ht, plc_lt, o_glide, pls, phn, rel };
  const double diffusion = r[b_diff] + r[v_diff];
  const double glide = std::max({r[plc_ht], r[plc_lt], r[o_glide], r[pls]});
  if (label == "DIFF-B") return r[b_diff] > r[v_diff];
  if (label == "DIFF-V") return r[v_diff] >= r[b_diff];
  const int m = label == "PL-(HT)" ? plc_ht : label == "PL-(LT)" ? plc_lt : label == "OBSTCLE" ? o_glide
              : label == "PEIERLS" ? pls : label == "PHONON" ? phn : rel;
  if (r[m] <= diffusion) return false;
  if (m == phn || m == rel) return r[m] <= std::min(r[phn], r[rel]) && r[m] < glide;
  return m == pls || r[m] <= std::min(r[phn], r[rel]);
}

// The data file of a whole map, its temperatures exact as --data= has them:
// the rate map's four columns first, then the stress map's others. Inside
// the range each row's temperature is T/Tm times the melting point, the
// stress in MPa is taken with the modulus there, and the eight rates make
// the mechanism named the dominant one. Outside the range every cell after
// the strain rate is empty.
TEST(RateMap, DataFileHasTheRatesOfEveryMechanismAtTheTemperatureFound) {
  const std::string header =
      "sigma_over_mu,strain_rate,t_k,mechanism,t_over_tm,sigma_mpa,rate_b_diff,rate_v_diff,rate_plc_ht,"
      "rate_plc_lt,rate_o_glide,rate_pls_drag,rate_phn_drag,rate_rel_drag";
  const std::set<std::string> rate_labels = {"DIFF-B",  "DIFF-V",  "PL-(HT)", "PL-(LT)",
                                              "OBSTCLE", "PEIERLS", "PHONON",  "RLTVSTC"};
  for (const char* name : {"COPPER", "ALPHA-FE", "SILICON", "NACL"}) {
    material::MaterialDataSet data = shipped(name);
    physics::MapConstants physics = physics::prepare_material(data);
    PlotScreen screen;
    platform::FixedClock clock;
    platform::ScriptedKeyboard keyboard("");
    MapRunOptions options;
    options.material_name = name;
    const RateMapResult result = run_rate_map(data, physics, options, MapRunIo{screen.plot, keyboard, clock}, true);
    std::stringstream file(rate_map_csv(result.field, physics));
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, header) << name;
    int inside = 0, outside = 0, named = 0;
    while (std::getline(file, line)) {
      const std::vector<std::string> c = cells_of(line);
      ASSERT_EQ(c.size(), 14u) << name << ": " << line;
      if (c[2].empty()) {
        ++outside;
        for (size_t k = 3; k < c.size(); ++k) EXPECT_EQ(c[k], "") << name << ": " << line;
        continue;
      }
      ++inside;
      const double t = number(c[4]);
      EXPECT_NEAR(number(c[2]), t * physics.t_melt, 1e-9 * physics.t_melt) << name << ": " << line;
      const double mu_mpa = physics::prepare_temperature(physics, t).mu * 1000;
      EXPECT_NEAR(number(c[5]), number(c[0]) * mu_mpa, 1e-12 * number(c[5])) << name << ": " << line;
      if (!rate_labels.count(c[3])) continue;  // recrystallisation has no rate of its own
      ++named;
      double rates[8];
      for (size_t k = 0; k < 8; ++k) rates[k] = number(c[6 + k]);
      EXPECT_TRUE(dominant_by_rates(c[3], rates)) << name << ": " << line;
    }
    EXPECT_GT(inside, 0) << name;
    EXPECT_GT(outside, 0) << name;
    EXPECT_GT(named, inside / 2) << name;
  }
}

}  // namespace
}  // namespace map
