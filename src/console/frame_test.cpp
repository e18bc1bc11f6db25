#include "console/frame.h"

#include <gtest/gtest.h>

namespace console {
namespace {

using platform::Console;

int background(const Console& c, int x, int y) { return (c.cell(x, y).attr >> 4) & 7; }

TEST(ScreenFrame, BoxColoursAndWindow) {
  Console c;
  c.write("old text");
  draw_screen_frame(c);

  // The box: corners, T-pieces, lines, yellow on blue.
  struct Expect {
    int x, y;
    unsigned char ch;
  } box[] = {
      {9, 1, 218}, {71, 1, 191}, {9, 25, 192}, {71, 25, 217}, {9, 3, 195}, {71, 3, 180},
      {9, 23, 195}, {71, 23, 180}, {9, 2, 179}, {71, 24, 179}, {10, 1, 196}, {70, 25, 196},
      {40, 3, 196}, {40, 23, 196},
  };
  for (const Expect& e : box) {
    EXPECT_EQ(c.cell(e.x, e.y).ch, e.ch) << e.x << "," << e.y;
    EXPECT_EQ(c.cell(e.x, e.y).attr, (platform::blue << 4) | platform::yellow) << e.x << "," << e.y;
  }
  // Blue surround, black working area, title and prompt rows.
  EXPECT_EQ(c.cell(1, 1).ch, ' ');
  EXPECT_EQ(background(c, 1, 1), platform::blue);
  EXPECT_EQ(background(c, 80, 13), platform::blue);
  EXPECT_EQ(background(c, 10, 4), platform::black);
  EXPECT_EQ(background(c, 70, 22), platform::black);
  EXPECT_EQ(background(c, 40, 2), platform::black);
  EXPECT_EQ(background(c, 40, 24), platform::black);
  EXPECT_EQ(background(c, 8, 13), platform::blue);

  // The standard window: text at (1,2) starts in screen column 10.
  EXPECT_EQ(c.window_rect().left, 10);
  EXPECT_EQ(c.window_rect().right, 70);
  EXPECT_EQ(c.text_attr(), (platform::black << 4) | platform::yellow);
  c.gotoxy(1, 2);
  c.write("TITLE");
  EXPECT_EQ(c.row_text(2, 9, 15), std::string(1, '\xb3') + "TITLE ");

  // A screen that narrows the window comes back to the same one.
  c.window(10, 5, 70, 22);
  standard_window(c);
  EXPECT_EQ(c.window_rect().top, 1);
  EXPECT_EQ(c.window_rect().bottom, 25);
}

}  // namespace
}  // namespace console
