#include "harness/harness.h"

#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/process.h"

namespace harness {
namespace {

TEST(HarnessRedrawStep, TickOrReportForEachPass) {
  struct Case {
    int limit, tick_switch;
    int reports;
  } cases[] = {
      {0, 0, 3},   // the harness's own state
      {8, 0, 3},   // p = L is never below 3L/4 for a positive limit
      {-4, 0, 0},  // ... but is for a negative one
      {0, 1, 0},   // the switch alone draws the ticks
      {8, 1, 0},
  };
  for (const Case& c : cases) {
    std::string out;
    platform::StreamDisplay display(&out);
    platform::Console console;
    console.set_display(&display);
    redraw_step(console, RedrawState{c.limit, c.tick_switch});
    display.finish();
    std::string expected;
    for (int i = 0; i < c.reports; ++i) expected += "### BUG 1 ###\n";
    EXPECT_EQ(out, expected) << "L=" << c.limit << " S=" << c.tick_switch;
  }
}

// A keyboard whose first read fails as a damaged input device would.
class BrokenKeyboard : public platform::Keyboard {
 public:
  int read_key() override { throw platform::RuntimeError{platform::error_disk_read}; }
  bool key_pressed() override { return false; }
  void wait_for_key() override { read_key(); }
};

TEST(HarnessExitHandler, ARunTimeErrorEndsWithItsNumberInWhiteOnBlack) {
  std::string out;
  platform::StreamDisplay display(&out);
  platform::Console console;
  console.set_display(&display);
  console.text_color(platform::yellow);
  console.text_background(platform::blue);
  BrokenKeyboard keyboard;
  platform::FixedClock clock;
  int code = run_harness(platform::Io{console, keyboard, clock}, "KORV  ", {});
  EXPECT_EQ(code, platform::error_disk_read);
  EXPECT_EQ(console.text_attr(), platform::white);
}

}  // namespace
}  // namespace harness
