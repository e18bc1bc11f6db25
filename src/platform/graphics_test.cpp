/*
 * Tests drive a Graphics object through init, drawing calls and set_mode, then read the frame
 * buffer through pixel() and pixels() and a few helpers that render a row as '#' and '.', count
 * lit pixels or box them. Most tests start the screen with started(), which autodetects unless a
 * driver and mode are given; before init, drawing calls reach no buffer. Other tests read the
 * recorded primitives, which keep lines, texts and clears in screen coordinates, or a view that
 * logs the open, change, present and close notices it is sent.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/font8x8.h"

namespace platform {
namespace {

// Pixels x0..x1 of row y: '#' lit, '.' dark.
std::string row(const Graphics& g, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x <= x1; ++x) s += g.pixel(x, y) ? '#' : '.';
  return s;
}

int lit_count(const Graphics& g) {
  int n = 0;
  for (std::uint8_t p : g.pixels()) n += p != 0;
  return n;
}

// The smallest rectangle holding every lit pixel.
ScreenRect lit_box(const Graphics& g) {
  // Starts inverted, left at the width and right at -1, so a screen with nothing lit yields a box
  // whose left is greater than its right, matching no real box.
  ScreenRect box{g.width(), g.height(), -1, -1};
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x)
      if (g.pixel(x, y)) box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                                std::max(box.bottom, y)};
  return box;
}

// Returns the same object so a test can start and draw in one expression; with the defaults it
// gives the 640 by 480, 16-colour screen the first mode test expects.
Graphics& started(Graphics& g, int driver = driver_detect, int mode = 0) {
  g.init(driver, mode);
  return g;
}

TEST(GraphicsModes, DetectionAndTheTwoColourModes) {
  struct Case {
    int driver, mode;
    int max_x, max_y, max_colour;
  } cases[] = {
      {driver_detect, 0, 639, 479, 15},
      {driver_att400, mode_att400_hi, 639, 399, 1},
      {driver_cga, mode_cga_hi, 639, 199, 1},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.init(c.driver, c.mode);
    EXPECT_EQ(g.result(), graphics_ok);
    EXPECT_TRUE(g.is_open());
    EXPECT_EQ(g.max_x(), c.max_x);
    EXPECT_EQ(g.max_y(), c.max_y);
    EXPECT_EQ(g.max_colour(), c.max_colour);
    EXPECT_EQ(g.colour(), c.max_colour) << "drawing starts in the highest colour";
    EXPECT_EQ(lit_count(g), 0);
  }
}

TEST(GraphicsModes, RefusedRequestsLeaveGraphicsOff) {
  struct Case {
    int driver, mode, code;
  } cases[] = {
      {7, 0, graphics_driver_not_found},  // a known adapter without a driver here
      {42, 0, graphics_invalid_driver},
      {-5, 0, graphics_invalid_driver},
      {driver_cga, mode_vga_hi, graphics_invalid_mode},
  };
  for (const Case& c : cases) {
    Graphics g;
    g.init(c.driver, c.mode);
    EXPECT_FALSE(g.is_open()) << c.driver;
    EXPECT_EQ(g.result(), c.code) << c.driver;
    EXPECT_EQ(g.result(), graphics_ok) << "reading the result clears it";
    EXPECT_FALSE(graphics_result_message(c.code).empty());
  }
  EXPECT_NE(graphics_result_message(graphics_driver_not_found),
            graphics_result_message(graphics_invalid_driver));
}

TEST(GraphicsModes, NothingIsDrawnBeforeGraphicsStart) {
  Graphics g;
  g.line(0, 0, 10, 10);
  EXPECT_EQ(g.result(), graphics_not_started);
  g.write_text(0, 0, "X");
  EXPECT_EQ(g.result(), graphics_not_started);
  EXPECT_TRUE(g.pixels().empty());
  EXPECT_TRUE(g.primitives().empty());
}

TEST(GraphicsModes, SettingTheModeClearsTheScreenAndRestoresTheDefaults) {
  Graphics g;
  started(g);
  g.set_viewport(100, 100, 200, 200, false);
  g.set_colour(3);
  g.set_line_style(LineStyle::dashed, kThickWidth);
  g.set_text_align(HorizontalAlign::centre, VerticalAlign::centre);
  g.line(0, 0, 50, 0);
  // Re-entering the current mode acts as a reset: the checks below expect a blank screen, no
  // primitives, a clipping full-screen viewport and colour 15.
  g.set_mode(g.mode());
  EXPECT_EQ(lit_count(g), 0);
  EXPECT_TRUE(g.primitives().empty());
  EXPECT_EQ(g.viewport().rect, (ScreenRect{0, 0, 639, 479}));
  EXPECT_TRUE(g.viewport().clip);
  EXPECT_EQ(g.colour(), 15);
  g.line(0, 0, 23, 0);  // solid, normal width again
  // 24 lit pixels for x 0 through 23 with no gap show both endpoints drawn and the solid style and
  // normal width restored.
  EXPECT_EQ(row(g, 0, 0, 24), std::string(24, '#') + ".");
  EXPECT_EQ(row(g, 1, 0, 24), std::string(25, '.'));
  g.write_text(10, 20, "H");  // left and top: the cell starts at (10, 20)
  EXPECT_EQ(g.pixel(11, 20), 15);
  EXPECT_EQ(g.pixel(11, 19), 0);
}

TEST(GraphicsLines, EndpointsIncludedInEveryDirection) {
  Graphics g;
  started(g);
  g.line(10, 10, 20, 10);
  g.line(20, 30, 20, 20);
  g.line(40, 40, 30, 45);
  EXPECT_EQ(row(g, 10, 9, 21), ".###########.");
  for (int y = 20; y <= 30; ++y) EXPECT_EQ(g.pixel(20, y), 15) << y;
  EXPECT_EQ(g.pixel(20, 19), 0);
  EXPECT_EQ(g.pixel(20, 31), 0);
  EXPECT_EQ(g.pixel(40, 40), 15);
  EXPECT_EQ(g.pixel(30, 45), 15);
  // The sum is 11 per line: columns 10..20, rows 20..30, and the diagonal from (40,40) to (30,45),
  // which spans 11 columns.
  EXPECT_EQ(lit_count(g), 11 + 11 + 11);  // a shallow line lights one pixel per column
}

TEST(GraphicsLines, ThickAndDashedStyles) {
  Graphics g;
  started(g);
  g.set_line_style(LineStyle::dashed, kNormalWidth);
  g.line(0, 5, 23, 5);
  // The pattern shown is 8 lit pixels then 4 dark, starting lit at the line's first pixel.
  EXPECT_EQ(row(g, 5, 0, 23), "########....########....");
  g.set_line_style(LineStyle::solid, kThickWidth);
  g.line(100, 50, 110, 50);  // mostly horizontal: widened up and down
  for (int y : {49, 50, 51}) EXPECT_EQ(row(g, y, 99, 111), ".###########.") << y;
  EXPECT_EQ(row(g, 48, 99, 111), std::string(13, '.'));
  g.line(200, 50, 200, 60);  // mostly vertical: widened left and right
  EXPECT_EQ(row(g, 55, 198, 202), ".###.");
  g.set_line_style(LineStyle::dashed, kThickWidth);
  g.line(300, 100, 300, 123);
  // On a vertical line from y 100, row 104 falls in the first dash (100..107) and row 109 in the
  // first gap (108..111); the dash is 3 wide like a thick solid line.
  EXPECT_EQ(row(g, 104, 298, 302), ".###.");
  EXPECT_EQ(row(g, 109, 298, 302), ".....");  // in the gap
  g.set_line_style(LineStyle::solid, 2);
  // Only kNormalWidth and kThickWidth are accepted; a width of 2 sets the error code.
  EXPECT_EQ(g.result(), graphics_error);
}

TEST(GraphicsViewports, RelativeCoordinatesAndClipping) {
  Graphics g;
  started(g);
  ASSERT_TRUE(g.set_viewport(100, 50, 199, 149, true));
  // Viewport coordinates are offset by its top-left corner, so x -20..200 becomes screen 80..300
  // and y 10 becomes row 60; clipping then keeps columns 100..199, exactly 100 pixels.
  g.line(-20, 10, 200, 10);  // clipped to the viewport's columns
  EXPECT_EQ(g.pixel(99, 60), 0);
  EXPECT_EQ(row(g, 60, 100, 199), std::string(100, '#'));
  EXPECT_EQ(g.pixel(200, 60), 0);
  g.set_viewport(100, 50, 199, 149, false);
  // Relative x -20 is screen column 80, outside the viewport but drawn because clip is false.
  g.line(-20, 20, 10, 20);  // no clipping: drawn left of the viewport
  EXPECT_EQ(g.pixel(80, 70), 15);
  g.line(-1000, 30000, 1000, 30000);  // off the screen altogether
  EXPECT_EQ(g.result(), graphics_ok);
}

TEST(GraphicsViewports, RefusedRectanglesKeepTheOldViewport) {
  Graphics g;
  started(g, driver_cga, mode_cga_hi);
  g.set_viewport(10, 10, 20, 20, true);
  // Each is refused: left past right, top past bottom, right beyond column 639, a negative left,
  // and bottom beyond row 199 of this 640 by 200 mode.
  for (ScreenRect r : {ScreenRect{30, 10, 20, 20}, ScreenRect{10, 30, 20, 20}, ScreenRect{0, 0, 640, 199},
                       ScreenRect{-1, 0, 10, 10}, ScreenRect{0, 0, 639, 200}}) {
    EXPECT_FALSE(g.set_viewport(r.left, r.top, r.right, r.bottom, true));
    EXPECT_EQ(g.result(), graphics_error);
    EXPECT_EQ(g.viewport().rect, (ScreenRect{10, 10, 20, 20}));
  }
  EXPECT_TRUE(g.set_viewport(0, 0, 639, 199, true));
}

TEST(GraphicsViewports, ClearingFillsOnlyTheViewport) {
  Graphics g;
  started(g);
  for (int y = 0; y < 40; ++y) g.line(0, y, 39, y);
  g.set_viewport(10, 10, 19, 29, false);
  g.clear_viewport();
  EXPECT_EQ(row(g, 10, 8, 21), "##..........##");
  EXPECT_EQ(row(g, 29, 8, 21), "##..........##");
  EXPECT_EQ(row(g, 30, 8, 21), "##############");
  // The 40 lines fill 40 by 40 = 1600 pixels; the viewport, columns 10..19 by rows 10..29, covers
  // 10 by 20 = 200 of them, which the clear darkens.
  EXPECT_EQ(lit_count(g), 1600 - 200);
}

TEST(GraphicsText, AlignmentPlacesTheTextBox) {
  // "HH": 16 by 8 pixels; an H lights columns 1..5 and rows 0..6 of its cell.
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    ScreenRect lit;
  } cases[] = {
      {HorizontalAlign::left, VerticalAlign::top, {101, 100, 113, 106}},
      {HorizontalAlign::centre, VerticalAlign::centre, {93, 96, 105, 102}},
      {HorizontalAlign::right, VerticalAlign::bottom, {85, 92, 97, 98}},
      {HorizontalAlign::left, VerticalAlign::centre, {101, 96, 113, 102}},
  };
  // The boxes follow from the cell geometry: left/top puts the 16 by 8 box at (100,100), giving
  // columns 101..113 and rows 100..106; centre shifts it back 8 and 4 to (92,96); right/bottom
  // shifts it 16 and 8 to (84,92).
  for (const Case& c : cases) {
    Graphics g;
    started(g);
    g.set_text_align(c.h, c.v);
    g.write_text(100, 100, "HH");
    EXPECT_EQ(lit_box(g), c.lit) << static_cast<int>(c.h) << static_cast<int>(c.v);
  }
}

TEST(GraphicsText, GlyphsComeFromTheFontAndAreClippedByPixel) {
  Graphics g;
  started(g);
  g.set_viewport(0, 0, 13, 479, true);  // cuts the second character in half
  // Character 1 has no glyph in the font and is drawn with the '?' glyph, as the loop below
  // checks.
  g.write_text(0, 0, "A\x01");
  const Glyph& a = font_glyph('A');
  const Glyph& unknown = font_glyph('?');
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(g.pixel(c, r) != 0, (a[r] & (0x80 >> c)) != 0) << r << "," << c;
      // The second cell starts at column 8 and the viewport ends at 13, so its columns 0..5 show
      // and 6..7 are clipped.
      bool in_viewport = 8 + c <= 13;
      EXPECT_EQ(g.pixel(8 + c, r) != 0, in_viewport && (unknown[r] & (0x80 >> c)) != 0) << r << "," << c;
    }
  EXPECT_EQ(g.text_height("M"), 8);
  EXPECT_EQ(g.text_width("CONTOURS"), 64);
}

TEST(GraphicsFont, EveryCharacterHasItsOwnShapeWithRoomAround) {
  std::set<Glyph> shapes;
  for (int c = 32; c <= 126; ++c) {
    const Glyph& glyph = font_glyph(static_cast<unsigned char>(c));
    shapes.insert(glyph);
    // Mask 0x83 covers columns 0, 6 and 7, which every glyph leaves dark so neighbouring
    // characters keep a gap.
    for (std::uint8_t bits : glyph) EXPECT_EQ(bits & 0x83, 0) << "character " << c << " leaves its columns";
    bool lit = false;
    for (std::uint8_t bits : glyph) lit = lit || bits;
    EXPECT_EQ(lit, c != ' ') << "character " << c;
  }
  // The set of the 95 printable glyphs keeps 95 entries only if no two are alike.
  EXPECT_EQ(shapes.size(), 95u);
}

TEST(GraphicsPrimitives, RecordedInScreenCoordinatesWithTheirClip) {
  Graphics g;
  started(g);
  g.set_viewport(100, 50, 199, 149, true);
  g.set_line_style(LineStyle::dashed, kThickWidth);
  // Recorded after translation by the viewport origin (100,50), with the viewport as its clip.
  g.line(0, 0, 10, 20);
  g.set_text_align(HorizontalAlign::left, VerticalAlign::centre);
  g.write_text(5, 5, "ok");
  g.write_text(5, 5, "   ");          // blanks only: nothing to keep
  g.line(500, 0, 600, 0);             // clipped away whole
  ASSERT_EQ(g.primitives().size(), 2u);
  const auto& line = std::get<LinePrimitive>(g.primitives()[0]);
  EXPECT_EQ(line.x1, 100);
  EXPECT_EQ(line.y1, 50);
  EXPECT_EQ(line.x2, 110);
  EXPECT_EQ(line.y2, 70);
  EXPECT_EQ(line.style, LineStyle::dashed);
  EXPECT_EQ(line.width, kThickWidth);
  EXPECT_EQ(line.clip, (ScreenRect{100, 50, 199, 149}));
  const auto& text = std::get<TextPrimitive>(g.primitives()[1]);
  EXPECT_EQ(text.left, 105);
  // Centring on an 8-pixel cell moves the top up 4: 50 + 5 - 4 = 51.
  EXPECT_EQ(text.top, 51);
  EXPECT_EQ(text.text, "ok");
}

TEST(GraphicsPrimitives, ClearingDropsWhatItCoversWhole) {
  Graphics g;
  started(g);
  g.line(10, 10, 20, 10);   // inside the box: dropped
  g.line(0, 15, 100, 15);   // across it: kept, the clear drawn over it
  g.write_text(300, 300, "far");
  g.set_viewport(5, 5, 30, 30, true);
  g.clear_viewport();
  ASSERT_EQ(g.primitives().size(), 3u);
  EXPECT_TRUE(std::holds_alternative<LinePrimitive>(g.primitives()[0]));
  EXPECT_TRUE(std::holds_alternative<TextPrimitive>(g.primitives()[1]));
  EXPECT_EQ(std::get<ClearPrimitive>(g.primitives()[2]).area, (ScreenRect{5, 5, 30, 30}));
  // A full-screen clear covers every recorded primitive, the earlier clear among them, so nothing
  // is left.
  g.set_viewport(0, 0, 639, 479, true);
  g.clear_viewport();
  EXPECT_TRUE(g.primitives().empty());
}

TEST(GraphicsPrimitives, WithoutLinesTheTextsAreKeptAndThePixelsAreTheSame) {
  Graphics with, without;
  without.set_record_lines(false);
  for (Graphics* g : {&with, &without}) {
    started(*g);
    g->set_line_style(LineStyle::dashed, kThickWidth);
    g->line(3, 7, 200, 90);
    g->write_text(20, 30, "label");
  }
  EXPECT_EQ(without.pixels(), with.pixels());
  ASSERT_EQ(without.primitives().size(), 1u);
  EXPECT_EQ(std::get<TextPrimitive>(without.primitives()[0]).text, "label");
}

struct RecordingView : GraphicsView {
  std::string events;
  void opened(const Graphics&) override { events += "open "; }
  void changed(const Graphics&) override { events += "change "; }
  void present(const Graphics&) override { events += "present "; }
  void closed() override { events += "close "; }
};

TEST(GraphicsView, ToldOfEveryStepAndOnlyWhileOpen) {
  RecordingView view;
  Graphics g;
  g.set_view(&view);
  g.close();
  g.present();
  g.init(driver_detect, 0);
  g.line(0, 0, 5, 5);
  g.present();
  g.set_mode(mode_vga_hi);
  g.close();
  g.close();
  // Close and present before init send nothing; set_mode reports as a fresh open, not a change;
  // the second close is silent because the screen is already closed.
  EXPECT_EQ(view.events, "open change present open close ");
}

}  // namespace
}  // namespace platform
