/*
 * Writes each of three passes either as a tick sent to draw_tick, which draws nothing, or as the
 * report line on the console, choosing by the switch and the position test.
 */
#include "harness/redraw.h"

namespace harness {
namespace {

const int kPasses = 3;
const int kTickHalfWidth = 5;
const int kTickRow = 100;  // any row: nothing is drawn

}  // namespace

void draw_tick(int, int, int) {}

void redraw_step(platform::Console& console, const RedrawState& state) {
  const int p = state.limit;
  for (int pass = 1; pass <= kPasses; ++pass) {
    if (state.tick_switch > 0 || p < 3.0 * state.limit / 4.0)
      draw_tick(p - kTickHalfWidth, p + kTickHalfWidth, kTickRow);
    else
      console.writeln("### BUG 1 ###");
  }
}

}  // namespace harness
