#include "map/rate_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "map/shipped_data.h"
#include "map/test_support.h"
#include "platform/image_files.h"
#include "platform/keyboard.h"

namespace map {
namespace {

using testing::PlotScreen;
using testing::shipped_material;

struct Drawn {
  PlotScreen screen;
  RateMapResult result;
};

void draw(Drawn& d, const std::string& name) {
  material::MaterialDataSet data = shipped_material(name);
  physics::MapConstants physics = physics::prepare_material(data);
  platform::FixedClock clock;
  platform::ScriptedKeyboard keyboard("");
  MapRunOptions options;
  options.fast_run = true;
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

}  // namespace
}  // namespace map
