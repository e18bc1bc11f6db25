// The redraw step of the harness's key loop: three passes that each either
// draw a tick or report that the tick position is out of its range.
#pragma once

#include "platform/console.h"

namespace harness {

// The limit L and switch S of the tick test. The harness never changes them
// from 0, so every pass reports "### BUG 1 ###".
struct RedrawState {
  int limit = 0;
  int tick_switch = 0;
};

// Draws a horizontal tick from (x1, y) to (x2, y). The harness has no
// graphics screen: it draws nothing.
void draw_tick(int x1, int x2, int y);

void redraw_step(platform::Console& console, const RedrawState& state);

}  // namespace harness
