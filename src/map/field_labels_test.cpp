/*
 * Checks draw_field_labels on a PlotScreen: which weights earn a label, where it lands, and what
 * its cleared box covers. It checks that labels at every edge and corner of the plot area are
 * shifted inside, in both screen modes. It also checks the exact text of the diagnostic trace.
 * put_field builds sums from a wanted weight and centre, so each case states only fractions of the
 * plot area.
 */
#include "map/field_labels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "map/test_support.h"

namespace map {
namespace {

using testing::lit_in;
using testing::PlotScreen;
using testing::texts_reading;

// Sums of a field of `weight` whose centre of weight lies at `across` and
// `up`, fractions of the plot area from its bottom left corner.
void put_field(FieldSums& sums, int id, int steps, double weight, double across, double up) {
  // Dividing sum_x by steps and by weight gives back `across`, which the code maps to column 7 +
  // 64 * across.
  sums.sum_w[id] = weight;
  sums.sum_x[id] = across * steps * weight;
  sums.sum_y[id] = up * steps * weight;
}

TEST(FieldLabels, OnlyFieldsOfSomeWeightAreNamed) {
  struct Case {
    int steps;
    double weight;
    bool named;
  } cases[] = {
      {40, 16, false}, {40, 16.5, true},  // above steps^2/100
      {10, 4, false},  {10, 5, true},     // and above 4
      {1, 0, false},
  };
  for (const Case& c : cases) {
    PlotScreen screen;
    FieldSums sums;
    put_field(sums, physics::mech_volume_diffusion, c.steps, c.weight, 0.5, 0.5);
    draw_field_labels(screen.plot, sums, c.steps, nullptr);
    EXPECT_EQ(texts_reading(screen.graphics, "DIFF-V").size(), c.named ? 1u : 0u)
        << c.steps << " " << c.weight;
    EXPECT_EQ(screen.graphics.primitives().size(), c.named ? 1u : 0u)
        << "the label alone: on an empty screen its box clears nothing";
  }
}

TEST(FieldLabels, AtTheCentreOfWeightOnACleanedPatch) {
  PlotScreen screen;
  platform::Graphics& g = screen.graphics;
  const Plot& p = screen.plot;
  // Lines on every second row fill the plot area, so any clearing shows as unlit pixels.
  for (int y = p.y0 + 1; y < p.y1; y += 2) g.line(p.x0 + 1, y, p.x1 - 1, y);
  FieldSums sums;
  put_field(sums, physics::mech_boundary_diffusion, 40, 20, 0.5, 0.5);  // column 39, row 13
  draw_field_labels(p, sums, 40, nullptr);
  auto label = texts_reading(g, "DIFF-B");
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(label[0].left, 312);       // rnd(39 * 639 / 80)
  EXPECT_EQ(label[0].top, 248 - 4);    // rnd(13 * 199 / 25) = 103, pixel 248
  // The patch reaches a cell to the left and above; only the text is lit.
  EXPECT_EQ(lit_in(g, {305, 238, 360, 242}), 0);
  EXPECT_EQ(lit_in(g, {305, 252, 360, 257}), 0);
  EXPECT_GT(lit_in(g, {270, 238, 300, 242}), 0);
}

TEST(FieldLabels, LabelsNearTheFrameAreMovedInside) {
  struct Case {
    double across, up;
  } cases[] = {{0, 0.5}, {1, 0.5}, {0.5, 0}, {0.5, 1}, {0, 0}, {1, 1}, {1, 0}, {0, 1}};
  for (bool cga : {false, true})
    for (const Case& c : cases) {
      PlotScreen screen(false, cga);
      const Plot& p = screen.plot;
      FieldSums sums;
      put_field(sums, physics::mech_relativistic_drag, 40, 50, c.across, c.up);
      draw_field_labels(p, sums, 40, nullptr);
      auto label = texts_reading(screen.graphics, "RLTVSTC");
      ASSERT_EQ(label.size(), 1u);
      EXPECT_GE(label[0].left, p.x0) << c.across << "," << c.up;
      // The label has 7 characters of 8 pixels, so its last pixel column must not pass x1.
      EXPECT_LE(label[0].left + 7 * 8 - 1, p.x1) << c.across << "," << c.up;
      EXPECT_GE(label[0].top, p.y0) << c.across << "," << c.up;
      EXPECT_LE(label[0].top + 7, p.y1) << c.across << "," << c.up;
    }
}

TEST(FieldLabels, TheTraceGetsEachLabelWithItsSums) {
  std::string path =
      (std::filesystem::temp_directory_path() / ("labels-" + std::to_string(getpid()))).string();
  platform::TextWriter trace;
  ASSERT_TRUE(trace.create(path));
  PlotScreen screen;
  FieldSums sums;
  put_field(sums, physics::mech_boundary_diffusion, 40, 20, 0.5, 0.5);
  put_field(sums, physics::mech_elastic, 40, 300, 0.25, 0.9);
  put_field(sums, physics::mech_obstacle_glide, 40, 3, 0.5, 0.5);  // too light
  // Lines come in mechanism order, so ELASTIC precedes DIFF-B. Worked for ELASTIC: 0.25 * 40 * 300
  // = 3000, 0.9 * 40 * 300 = 10800 and weight 300, which gives "ELASTIC" + " " + " 3000" + "10800"
  // + "  300".
  draw_field_labels(screen.plot, sums, 40, &trace);
  trace.close();
  std::stringstream content;
  content << std::ifstream(path).rdbuf();
  // (5:0) fields: numbers of five digits run into each other.
  EXPECT_EQ(content.str(), "ELASTIC  300010800  300\nDIFF-B   400  400   20\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace map
