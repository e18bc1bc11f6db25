/*
 * Draws the screen frame in layers: the whole screen cleared blue, the working area cleared black,
 * the title and prompt rows blanked in yellow on black inside the standard window, then the box
 * drawn in blue over the full screen.
 */
#include "console/frame.h"

#include <string>

namespace console {

using platform::Console;

void standard_window(Console& console) {
  console.window(10, 1, 70, 25);
  console.text_background(platform::black);
}

namespace {

void put(Console& console, int x, int y, unsigned char c) {
  console.gotoxy(x, y);
  console.write(std::string(1, static_cast<char>(c)));
}

}  // namespace

void draw_screen_frame(Console& console) {
  console.window(1, 1, 80, 25);
  console.text_background(platform::blue);
  console.clrscr();

  console.window(10, 4, 70, 22);
  console.text_background(platform::black);
  console.clrscr();

  standard_window(console);
  console.text_color(platform::yellow);
  const std::string blanks(61, ' ');
  console.gotoxy(1, 2);
  console.write(blanks);
  console.gotoxy(1, 24);
  console.write(blanks);

  console.text_background(platform::blue);
  // The box's sides lie in columns 9 and 71, just outside the standard window's columns 10..70, so
  // the full screen is made the window while they are drawn.
  console.window(1, 1, 80, 25);
  for (int y = 2; y <= 24; ++y) {
    put(console, 9, y, box_vertical);
    put(console, 71, y, box_vertical);
  }
  put(console, 9, 3, box_tee_left);
  put(console, 71, 3, box_tee_right);
  put(console, 9, 23, box_tee_left);
  put(console, 71, 23, box_tee_right);
  put(console, 9, 1, box_top_left);
  put(console, 71, 1, box_top_right);
  put(console, 9, 25, box_bottom_left);
  put(console, 71, 25, box_bottom_right);
  const std::string line(61, static_cast<char>(box_horizontal));
  for (int y : {1, 3, 23, 25}) {
    console.gotoxy(10, y);
    console.write(line);
  }

  standard_window(console);
}

}  // namespace console
