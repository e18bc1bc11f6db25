#include "map/rate_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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

}  // namespace
}  // namespace map
