// The parts of the program's standard text screen (console/frame.h) that
// the material screens write into: the work area between its title and
// prompt rows, and the message row.
#pragma once

#include <string_view>

#include "platform/console.h"

namespace material {

// Rows 5..22 between the frame's sides, where lists and messages scroll.
constexpr platform::Rect kWorkArea{10, 5, 70, 22};

// The message row of the standard text window.
constexpr int kMessageRow = 24;

// Blanks the message row in `colour` on black and writes `text` from its
// start. The text colour stays `colour`.
void show_message(platform::Console& console, int colour, std::string_view text);

}  // namespace material
