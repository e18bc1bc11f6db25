// The standard frame of the text screens: a blue surround, a black working
// area and a yellow box with a title row (2) and a prompt row (24). Screen
// positions (column, row) of the program's screens are relative to its
// text window, columns 10..70 of rows 1..25.
#pragma once

#include "platform/console.h"

namespace console {

// Box-drawing characters of the PC character set.
enum BoxCharacter : unsigned char {
  box_vertical = 179, box_horizontal = 196, box_top_left = 218, box_top_right = 191,
  box_bottom_left = 192, box_bottom_right = 217, box_tee_left = 195, box_tee_right = 180,
  box_double_horizontal = 205,
};

// Draws the frame and leaves the standard text window active with yellow
// text on black.
void draw_screen_frame(platform::Console& console);

// Makes the standard text window current again, black background.
void standard_window(platform::Console& console);

}  // namespace console
