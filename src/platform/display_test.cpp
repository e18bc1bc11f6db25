/*
 * Checks how StreamDisplay turns console writes into lines, and how PC attributes map to ANSI
 * colour parameters.
 */
#include "platform/display.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(StreamDisplay, PlainLinesInWriteOrder) {
  std::string out;
  {
    StreamDisplay display(&out);
    Console c;
    c.set_display(&display);
    c.writeln("first");
    c.writeln();
    c.write("a");
    c.write("b");
    c.gotoxy(40, 10);  // another row: a line break
    c.text_color(red);
    c.write("c");
    c.gotoxy(1, 10);  // same row: none
    c.write("d");
    c.clrscr();
    // Bytes 205 and 179 come out as the box-drawing characters in the expected text; the clrscr
    // before them adds nothing.
    c.write(std::string(1, static_cast<char>(205)) + std::string(1, static_cast<char>(179)));
  }
  // The block has ended by now, so the destructor's finish() has added the final newline.
  EXPECT_EQ(out, "first\n\nab\ncd\n\u2550\u2502\n");
}

TEST(StreamDisplay, WrappedTextBreaksTheLine) {
  std::string out;
  StreamDisplay display(&out);
  Console c;
  c.set_display(&display);
  c.window(1, 1, 3, 25);
  // The window is three columns wide, so "de" wraps to the next row, and that change of row gives
  // a line break.
  c.write("abcde");
  display.finish();
  EXPECT_EQ(out, "abc\nde\n");
}

TEST(AnsiColours, PcColoursMapToTheirAnsiNamesakes) {
  EXPECT_EQ(ansi_colours((blue << 4) | yellow), "0;93;44");
  EXPECT_EQ(ansi_colours((black << 4) | light_grey), "0;37;40");
  EXPECT_EQ(ansi_colours((red << 4) | white), "0;97;41");
  EXPECT_EQ(ansi_colours((cyan << 4) | brown), "0;33;46");
}

}  // namespace
}  // namespace platform
