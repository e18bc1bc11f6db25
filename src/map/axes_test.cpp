/*
 * Draws the axes onto a recording test screen and checks the lines and texts it keeps, case by
 * case with traced values: the Celsius scale, the temperature grid, the stress decades and MPa
 * scale, the low-limit report with its key handling, and the reset of the graphics state that each
 * call starts with. Lines are matched by their exact end points and direction, and texts by their
 * exact string.
 */
#include "map/axes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "map/test_support.h"
#include "platform/keyboard.h"

namespace map {
namespace {

using platform::LinePrimitive;
using testing::lines;
using testing::PlotScreen;
using testing::texts_reading;

// Defaults give copper's melting point with T/Tm from 0 to 1; the stress scale's limits are the
// modulus times the KorSy values times 1000.
material::MaterialDataSet axis_data(double t_melt = 1356, double t_low = 0, double t_high = 1,
                                    double sy_low = 1e-6, double sy_high = 1e-2, double modulus = 42.1) {
  material::MaterialDataSet data;
  data.parameters[material::p_t_melt] = t_melt;
  data.parameters[material::p_shr_mod] = modulus;
  data.variables[material::v_kor_t_low] = t_low;
  data.variables[material::v_kor_t_high] = t_high;
  data.variables[material::v_kor_sy_low] = sy_low;
  data.variables[material::v_kor_sy_high] = sy_high;
  return data;
}

// fast_run is true and the keyboard has no keys, so no case can stop on a key.
void draw(PlotScreen& screen, const material::MaterialDataSet& data, double lambda_min = -6,
          double lambda_max = -2) {
  platform::ScriptedKeyboard keyboard("");
  draw_axes(screen.plot, data, lambda_min, lambda_max, true, keyboard);
}

// A vertical line counts only if it runs from exactly y1 to y2, so the ticks (y0 down to y0+3) are
// kept apart from the full grid lines (y1 up to y0).
std::vector<int> xs_of(const std::vector<LinePrimitive>& ls, int y1, int y2) {
  std::vector<int> xs;
  for (const LinePrimitive& l : ls)
    if (l.x1 == l.x2 && l.y1 == y1 && l.y2 == y2) xs.push_back(l.x1);
  std::sort(xs.begin(), xs.end());
  return xs;
}

// Case 1: 1356/200 rounds to 7, not over ten, so the step is 100. The first tick is -200 C at T/Tm
// 73/1356 ≈ 0.054, so x = 80 + rnd(500 × 0.054) = 107. Ticks run to 1000 C, since 1100 C passes
// T/Tm 1, giving 13.
TEST(Axes, CelsiusScaleAlongTheTop) {
  struct Case {
    double t_melt, t_low;
    const char* first;  // written at (80, 5)
    const char* last;   // written at (511, 5)
    int ticks;
    int first_tick;
  } cases[] = {
      {1356, 0, "  -200", "  1000", 13, 107},  // -200 C is T/Tm 73/1356
      {3000, 0, "  -200", "  2600", 15, 92},   // more than ten hundreds: steps of 200
      {1356, 0.5, "   500", "  1000", 6, 150},
  };
  for (const Case& c : cases) {
    PlotScreen screen;
    draw(screen, axis_data(c.t_melt, c.t_low));
    const Plot& p = screen.plot;
    auto first = texts_reading(screen.graphics, c.first);
    auto last = texts_reading(screen.graphics, c.last);
    ASSERT_EQ(first.size(), 1u) << c.t_melt;
    ASSERT_EQ(last.size(), 1u) << c.t_melt;
    EXPECT_EQ(first[0].left, 80);
    EXPECT_EQ(last[0].left, 511);
    // text_at maps the row through the plot's vertical scale sy, and a text's top lies 4 pixels
    // above that.
    EXPECT_EQ(first[0].top, rnd(5 * p.sy) - 4);
    std::vector<int> ticks = xs_of(lines(screen.graphics), p.y0, p.y0 + 3);
    ASSERT_EQ(static_cast<int>(ticks.size()), c.ticks) << c.t_melt;
    EXPECT_EQ(ticks.front(), c.first_tick) << c.t_melt;
  }
}

// With 0.05 to 0.95 there are 90 hundredth steps from i0 = 5. A grid line at i = 20 falls at 80 +
// rnd(500 × 15/90) = 163.
TEST(Axes, TemperatureGridAndTicks) {
  struct Case {
    double t_low, t_high;
    std::vector<int> grid;   // full-height lines, the frame's left side included
    std::vector<int> ticks;  // 4 pixels up from the bottom
  } cases[] = {
      {0, 1, {80, 80, 180, 280, 380, 480}, {80, 130, 180, 230, 280, 330, 380, 430, 480, 530}},
      {0.05, 0.95, {80, 163, 274, 386, 497}, {108, 163, 219, 274, 330, 386, 441, 497, 552}},
  };
  for (const Case& c : cases) {
    PlotScreen screen;
    draw(screen, axis_data(1356, c.t_low, c.t_high));
    const Plot& p = screen.plot;
    // 80 is listed twice in the first case: once as the grid line at i = 0 and once as the frame's
    // left side.
    EXPECT_EQ(xs_of(lines(screen.graphics), p.y1, p.y0), c.grid) << c.t_low;
    EXPECT_EQ(xs_of(lines(screen.graphics), p.y1, p.y1 - 4), c.ticks) << c.t_low;
    EXPECT_EQ(texts_reading(screen.graphics, c.t_low == 0 ? "0.00" : "0.05").size(), 1u);
  }
}

TEST(Axes, StressDecadesAndTheMegapascalScale) {
  PlotScreen screen;
  // Modulus 40 makes 4e-4 to 400 MPa. p climbs from 1e-9 by tens to 1e-3, written at the bottom,
  // and 100 is the decade written at the top.
  draw(screen, axis_data(1356, 0, 1, 1e-8, 1e-2, 40), -8, -2);
  const Plot& p = screen.plot;
  std::vector<int> decades, ticks;
  for (const LinePrimitive& l : lines(screen.graphics)) {
    if (l.y1 == l.y2 && l.x1 == p.x0 && l.x2 == p.x1) decades.push_back(l.y1);
    if (l.y1 == l.y2 && l.x1 == p.x1 && l.x2 == p.x1 - 6) ticks.push_back(l.y1);
  }
  // Six decades from the bottom (which the frame's top side does not count
  // as); a decade every 72 or 73 pixels.
  std::vector<int> expected_decades = {457, 385, 313, 240, 168, 96};
  std::sort(decades.begin(), decades.end(), std::greater<>());
  EXPECT_EQ(std::vector<int>(decades.begin(), decades.begin() + 6), expected_decades);
  // The frame's bottom side runs from x1 to x0, so the filter skips it.
  EXPECT_EQ(decades.size(), 7u) << "the frame's top side is drawn as well";
  // 4e-4 to 400 MPa: ticks at 1e-3 .. 1e2, written 0.0 at the bottom and
  // 100.0 at the top.
  EXPECT_EQ(ticks.size(), 6u);
  EXPECT_TRUE(std::all_of(ticks.begin(), ticks.end(), [&](int y) { return y > p.y0 && y < p.y1; }));
  auto bottom = texts_reading(screen.graphics, " 0.0");
  auto top = texts_reading(screen.graphics, "100.0");
  ASSERT_EQ(bottom.size(), 1u);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(bottom[0].top, rnd(189 * p.sy) - 4);
  EXPECT_EQ(top[0].top, rnd(10 * p.sy) - 4);
  EXPECT_EQ(texts_reading(screen.graphics, "-2.00").size(), 1u);
  EXPECT_EQ(texts_reading(screen.graphics, "-8.00").size(), 1u);
}

TEST(Axes, ALowStressLimitIsReportedAndWaitsForAKeyUnlessFast) {
  for (bool fast : {false, true}) {
    PlotScreen screen;
    platform::ScriptedKeyboard keyboard("xy");
    // 40 × 1e-14 × 1000 = 4e-10 MPa, at or below 1e-9, so the report is drawn. The scale's first
    // decade is then 1e-8.
    draw_axes(screen.plot, axis_data(1356, 0, 1, 1e-14, 1e-2, 40), -14, -2, fast, keyboard);
    auto message = texts_reading(screen.graphics, "Error, low stress limit too low!");
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].left, screen.plot.x0 + 2);
    EXPECT_EQ(texts_reading(screen.graphics, " 0.0").size(), 2u) << "the value, and the scale's foot";
    // With fast false the drawing waits for a key, yet 'x' is still read afterwards, so the key
    // was not consumed.
    EXPECT_EQ(keyboard.read_key(), 'x') << "the key stays waiting";
  }
}

// A line, a small viewport and right alignment are set up first; each must be undone by draw_axes.
TEST(Axes, EachCallStartsANewPage) {
  PlotScreen screen;
  platform::Graphics& g = screen.graphics;
  g.line(300, 300, 310, 300);
  g.set_viewport(10, 10, 20, 20, false);
  g.set_text_align(platform::HorizontalAlign::right, platform::VerticalAlign::top);
  draw(screen, axis_data());
  EXPECT_EQ(g.pixel(305, 300), 0);
  // The full 640 by 480 screen.
  EXPECT_EQ(g.viewport().rect, (platform::ScreenRect{0, 0, 639, 479}));
  auto title = texts_reading(g, " NORMALISED TEMPERATURE T/Tm");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].left, 200) << "texts are left-aligned again";
  EXPECT_EQ(texts_reading(g, "     TEMPERATURE  (C)     ").size(), 1u);
  // Downwards: 16 characters each, blanks not drawn.
  EXPECT_EQ(texts_reading(g, "N").size(), 1u);
  // Found once in "NORM" and once in "(MPa)".
  EXPECT_EQ(texts_reading(g, "M").size(), 2u);
  EXPECT_EQ(texts_reading(g, "(").size(), 1u);
}

}  // namespace
}  // namespace map
