#include "platform/console.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Console, WindowRelativePositionsAndColours) {
  Console c;
  c.window(10, 4, 70, 22);
  c.gotoxy(1, 1);
  EXPECT_EQ(c.cursor_screen_x(), 10);
  EXPECT_EQ(c.cursor_screen_y(), 4);
  c.text_color(yellow);
  c.text_background(15);  // taken modulo 8: light grey
  c.write("ab");
  EXPECT_EQ(c.cell(10, 4).ch, 'a');
  EXPECT_EQ(c.cell(11, 4).attr, (light_grey << 4) | yellow);
  EXPECT_EQ(c.wherex(), 3);
  EXPECT_EQ(c.wherey(), 1);
  // Positions outside the window are refused; an invalid window too.
  c.gotoxy(62, 1);
  EXPECT_EQ(c.wherex(), 3);
  c.window(50, 1, 40, 25);
  EXPECT_EQ(c.window_rect().left, 10);
}

TEST(Console, WritingWrapsAtTheWindowEdgeAndScrollsAtItsFoot) {
  Console c;
  c.window(1, 1, 5, 2);
  c.write("abcdefg");
  EXPECT_EQ(c.row_text(1, 1, 5), "abcde");
  EXPECT_EQ(c.row_text(2, 1, 5), "fg   ");
  c.writeln();
  // The line end at the foot scrolls the window, not the screen.
  EXPECT_EQ(c.row_text(1, 1, 5), "fg   ");
  EXPECT_EQ(c.row_text(2, 1, 5), "     ");
  EXPECT_EQ(c.wherey(), 2);
  EXPECT_EQ(c.cell(6, 1).ch, ' ');
}

TEST(Console, ControlCharactersAndClearing) {
  Console c;
  c.write("abc\b\bX\rY");
  EXPECT_EQ(c.row_text(1, 1, 4), "YXc ");
  c.write("\t");  // shown as the PC glyph, not a control
  EXPECT_EQ(c.cell(2, 1).ch, '\t');
  c.gotoxy(2, 1);
  c.clreol();
  EXPECT_EQ(c.row_text(1, 1, 3), "Y  ");
  c.text_background(blue);
  c.clrscr();
  EXPECT_EQ(c.cell(80, 25).attr, (blue << 4) | light_grey);
  EXPECT_EQ(c.wherex(), 1);
}

TEST(Console, InsertAndDeleteLinesStayInsideTheWindow) {
  Console c;
  for (int y = 1; y <= 4; ++y) {
    c.gotoxy(1, y);
    c.write(std::string(1, static_cast<char>('0' + y)));
  }
  c.window(1, 2, 80, 3);
  c.gotoxy(1, 1);
  c.insline();
  EXPECT_EQ(c.row_text(1, 1, 1) + c.row_text(2, 1, 1) + c.row_text(3, 1, 1) + c.row_text(4, 1, 1),
            "1 24");
  c.delline();
  EXPECT_EQ(c.row_text(2, 1, 1) + c.row_text(3, 1, 1) + c.row_text(4, 1, 1), "2 4");
}

}  // namespace
}  // namespace platform
