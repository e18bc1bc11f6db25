// The frame of a map for the shipped COPPER data: axes, information box and
// contour legend, kept as a PNG image and an SVG drawing in the build tree.
#include <expat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "map/axes.h"
#include "map/info_box.h"
#include "map/shipped_data.h"
#include "map/test_support.h"
#include "material/file_lines.h"
#include "material/stash.h"
#include "platform/image_files.h"
#include "platform/keyboard.h"

namespace map {
namespace {

using testing::PlotScreen;
using testing::texts_reading;

material::MaterialDataSet shipped(const std::string& name) { return testing::shipped_material(name); }

// Elements by name, as an XML parser reads them; empty when not well formed.
std::map<std::string, int> svg_elements(const std::string& svg) {
  std::map<std::string, int> count;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &count);
  XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char**) {
    ++(*static_cast<std::map<std::string, int>*>(data))[name];
  });
  bool well_formed = XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) != XML_STATUS_ERROR;
  XML_ParserFree(parser);
  return well_formed ? count : std::map<std::string, int>{};
}

TEST(CopperPlot, AxesInformationBoxAndLegendAsImageAndDrawing) {
  material::MaterialDataSet data = shipped("COPPER");
  ASSERT_EQ(data.parameters[material::p_t_melt], 1356);
  PlotScreen screen;
  const Plot& plot = screen.plot;
  platform::DateTime today;
  today.year = 1991;
  today.month = 12;
  today.day = 5;
  today.day_of_week = 4;
  platform::FixedClock clock(today);
  platform::ScriptedKeyboard keyboard("");

  auto lg = [](double x) { return std::log(x) / 2.302585093; };
  double lambda_min = lg(data.variables[material::v_kor_sy_low]);
  double lambda_max = lg(data.variables[material::v_kor_sy_high]);
  draw_axes(plot, data, lambda_min, lambda_max, true, keyboard);
  draw_info_box(plot, data, "COPPER", clock);
  // Contour levels: the first, and each next one KorCn* times the one below.
  double first = data.variables[material::v_kor_cn1], last = first;
  for (int i = 1; i < rnd(data.variables[material::v_kor_cnn]); ++i) last *= data.variables[material::v_kor_cn_factor];
  draw_contour_legend(plot, first, last);

  const platform::Graphics& g = screen.graphics;
  for (const char* text : {"COPPER", "d = 100.0 um", "5 Dec. 1991", "  -200", "  1000", "0.00", "1.00",
                           "-6.00", "-2.00", " 0.1", "100.0", "    CONTOURS     "})
    EXPECT_EQ(texts_reading(g, text).size(), 1u) << text;

  std::string dir = MAP_TEST_OUTPUT_DIR, error;
  ASSERT_TRUE(platform::write_png(g, dir + "/copper_plot.png", error)) << error;
  ASSERT_TRUE(platform::write_svg(g, dir + "/copper_plot.svg", error)) << error;
  EXPECT_TRUE(std::filesystem::file_size(dir + "/copper_plot.png") > 0);

  // Frame 4, decades 4, stress ticks 4, temperature grid 5 and ticks 10,
  // Celsius ticks 13, the information box's two edges; the boxes' outlines
  // vanish in their clearing. Texts: 8 scale values, 2 titles, 26
  // characters downwards, 3 in the information box, 3 in the legend.
  std::map<std::string, int> svg = svg_elements(platform::svg_drawing(g));
  EXPECT_EQ(svg["line"], 42);
  EXPECT_EQ(svg["text"], 42);
  EXPECT_EQ(svg["rect"], 3) << "the background and the two cleared boxes";
}

}  // namespace
}  // namespace map
