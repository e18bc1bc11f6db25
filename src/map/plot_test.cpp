/*
 * Tests the plot geometry of the three graphics modes, the failure path of starting graphics, and
 * where texts, vertical texts, cleared boxes and messages land. Results are checked against the
 * 8x8 font pixel by pixel, by counting lit pixels in rectangles, and through the recorded texts
 * and the viewport.
 */
#include "map/plot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "map/test_support.h"
#include "platform/display.h"
#include "platform/font8x8.h"
#include "platform/process.h"

namespace map {
namespace {

using platform::ScreenRect;
using testing::lit_in;
using testing::PlotScreen;

// Whether the 8x8 cell at (left, top) shows exactly the character.
bool shows(const platform::Graphics& g, int left, int top, char ch) {
  // Glyph rows hold their leftmost pixel in the top bit, so 0x80 >> c selects column c.
  const platform::Glyph& glyph = platform::font_glyph(static_cast<unsigned char>(ch));
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if ((g.pixel(left + c, top + r) != 0) != ((glyph[r] & (0x80 >> c)) != 0)) return false;
  return true;
}

TEST(PlotGraphics, TheThreeModesAndTheirPlotAreas) {
  struct Case {
    bool olivetti, cga;
    int max_y;
    int y0, h;
    double sy;
  } cases[] = {
      {false, false, 479, 24, 433, 479 / 199.0},
      {true, false, 399, 20, 361, 399 / 199.0},
      {false, true, 199, 10, 180, 1.0},
      {true, true, 399, 20, 361, 399 / 199.0},  // /o wins over /c
  };
  for (const Case& c : cases) {
    PlotScreen screen(c.olivetti, c.cga);
    const Plot& p = screen.plot;
    EXPECT_EQ(p.max_x, 639);
    EXPECT_EQ(p.max_y, c.max_y);
    EXPECT_EQ(p.colour, c.max_y == 479 ? 15 : 1);
    EXPECT_EQ(p.x0, 80);
    EXPECT_EQ(p.w, 500);
    EXPECT_EQ(p.x1, 580);
    EXPECT_EQ(p.y0, c.y0);
    EXPECT_EQ(p.h, c.h);
    EXPECT_EQ(p.y1, c.y0 + c.h);
    EXPECT_DOUBLE_EQ(p.sx, 1.0);
    EXPECT_DOUBLE_EQ(p.sy, c.sy);
  }
}

TEST(PlotGraphics, AFailedStartNamesTheErrorAndEndsWithCodeSix) {
  struct Case {
    int driver;
    std::vector<std::string> lines;
  } cases[] = {
      {7,
       {"Graphics initialization error: " + platform::graphics_result_message(platform::graphics_driver_not_found),
        "=> Ensure that this file is put in the current directory <=", "This program cannot continue."}},
      {42,
       {"Graphics initialization error: " + platform::graphics_result_message(platform::graphics_invalid_driver),
        "This program cannot continue."}},
  };
  for (const Case& c : cases) {
    std::string out;
    platform::StreamDisplay display(&out);
    platform::Console console;
    console.set_display(&display);
    platform::Graphics graphics;
    try {
      // Driver 7 is expected to give driver-not-found, which adds the hint line. Driver 42 gives
      // invalid driver and no hint.
      start_graphics(graphics, console, c.driver, 0);
      ADD_FAILURE() << "no end";
    } catch (const platform::ProgramExit& end) {
      EXPECT_EQ(end.code, 6);
    }
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(graphics.is_open());
  }
}

TEST(PlotText, TextCoordinatesScaleToThePixelsOfTheMode) {
  // (465, 24) is pixel (465, 58) at 640x480 and (465, 24) at 640x200; the
  // text's y is its middle, so its cell starts 4 rows higher.
  for (auto [cga, y] : {std::pair{false, 58}, std::pair{true, 24}}) {
    PlotScreen screen(false, cga);
    // At 640x480, sy is 479/199, so y 24 becomes rnd(57.77) = 58.
    text_at(screen.plot, 465, 24, "d");
    EXPECT_TRUE(shows(screen.graphics, 465, y - 4, 'd')) << y;
    // Nothing is lit above the cell, which shows the text is centred on its y rather than hanging
    // from it.
    EXPECT_EQ(lit_in(screen.graphics, {0, 0, 639, y - 5}), 0);
  }
}

TEST(PlotText, VerticalTextStepsInTextUnits) {
  PlotScreen screen;
  vertical_text_at(screen.plot, 56, 32, "NORM SHEARSTRESS");
  const std::string s = "NORM SHEARSTRESS";
  for (int i = 0; i < 16; ++i) {
    // For example, i = 1 gives rnd(2.407 * 41) = rnd(98.69) = 99 at 640x480.
    int middle = rnd(screen.plot.sy * (32 + 9 * i));  // steps of text height 8 + 1
    EXPECT_TRUE(shows(screen.graphics, 56, middle - 4, s[i])) << i;
  }
  // Each character is a separate text, and the S's at indices 5, 10, 14 and 15 make four.
  EXPECT_EQ(testing::texts_reading(screen.graphics, "S").size(), 4u);
}

TEST(PlotBoxes, AClearedBoxStaysInsideTheFrame) {
  PlotScreen screen;
  platform::Graphics& g = screen.graphics;
  // Stripes on every even row make any cleared pixel detectable.
  for (int y = 0; y < 480; y += 2) g.line(0, y, 639, y);
  // x clamps to 81..579, and y (0 and 722 in pixels) clamps to 25..456. That is one pixel inside
  // the frame at 80, 24, 580 and 457.
  clear_box(screen.plot, 0, 0, 700, 300);  // pulled in to one pixel inside the frame
  // The outline lies inside the cleared viewport, so the whole rectangle ends up dark.
  EXPECT_EQ(lit_in(g, {81, 25, 579, 456}), 0);
  EXPECT_GT(lit_in(g, {80, 24, 80, 456}), 0);
  EXPECT_GT(lit_in(g, {0, 24, 639, 24}), 0);
  EXPECT_EQ(g.viewport().rect, (ScreenRect{0, 0, 639, 479}));
  EXPECT_TRUE(g.viewport().clip);
}

TEST(PlotBoxes, AnInvertedBoxKeepsItsOutlineAndClearsNothing) {
  PlotScreen screen;
  platform::Graphics& g = screen.graphics;
  g.line(100, 100, 300, 100);
  clear_box(screen.plot, 200, 30, 150, 60);  // left edge right of the right edge
  EXPECT_EQ(g.result(), platform::graphics_ok);
  // At 640x480, top = rnd(72.2) = 72 and bottom = rnd(144.4) = 144.
  int top = rnd(screen.plot.sy * 30), bottom = rnd(screen.plot.sy * 60);
  int side = bottom - top + 1;
  // The edges from x 150 to 200 inclusive are 51 pixels long, and the sides are bottom - top + 1
  // pixels high.
  EXPECT_EQ(lit_in(g, {150, top, 200, top}), 51);
  EXPECT_EQ(lit_in(g, {150, bottom, 200, bottom}), 51);
  EXPECT_EQ(lit_in(g, {150, top, 150, bottom}), side);
  EXPECT_EQ(lit_in(g, {200, top, 200, bottom}), side);
  // The line crossing the box keeps all 201 pixels, showing that nothing was cleared.
  EXPECT_EQ(lit_in(g, {100, 100, 300, 100}), 201);
  EXPECT_EQ(g.viewport().rect, (ScreenRect{0, 0, 639, 479}));
}

TEST(PlotMessages, AtTheTopLeftOfTheViewportAndInTheTrace) {
  PlotScreen screen;
  const Plot& p = screen.plot;
  // Restricting the viewport to the plot area makes the message land at the plot's top left.
  screen.graphics.set_viewport(p.x0, p.y0, p.x1, p.y1, true);
  std::string path = (std::filesystem::temp_directory_path() / ("map-message-" + std::to_string(getpid()))).string();
  platform::TextWriter trace;
  ASSERT_TRUE(trace.create(path));
  show_map_message(p, "Too many boundaries found on interpolation", &trace);
  trace.close();
  // The text's middle sits on the viewport's top row: its upper half is clipped.
  EXPECT_EQ(lit_in(screen.graphics, {0, 0, 639, p.y0 - 1}), 0);
  EXPECT_GT(lit_in(screen.graphics, {p.x0, p.y0, p.x0 + 100, p.y0 + 3}), 0);
  std::stringstream content;
  content << std::ifstream(path).rdbuf();
  EXPECT_EQ(content.str(), "Too many boundaries found on interpolation\n");
  std::filesystem::remove(path);
  show_map_message(p, "release build: no trace", nullptr);
}

TEST(PlotRounding, HalvesAwayFromZeroAndOddValuesPulledIn) {
  EXPECT_EQ(rnd(2.5), 3);
  EXPECT_EQ(rnd(-2.5), -3);
  EXPECT_EQ(rnd(57.77), 58);
  EXPECT_EQ(rnd(std::nan("")), 0);
  // Both huge finite values and infinities stop at plus or minus 1e9.
  EXPECT_EQ(rnd(1e300), 1000000000);
  EXPECT_EQ(rnd(-HUGE_VAL), -1000000000);
}

}  // namespace
}  // namespace map
