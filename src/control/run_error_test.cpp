/*
 * Tests the error messages and the ending that exit_handler gives. The first test checks each
 * table range at its ends and checks that numbers just outside the ranges fall to the general
 * message. The second test sets up a narrow console window on blue and opens graphics with a view
 * that records the console output at the moment of closing. It writes a trace line into a
 * temporary diagnostic file, calls exit_handler with error 201 and then checks the graphics, the
 * output, the colours, the window and the file.
 */
#include "control/run_error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace control {
namespace {

TEST(RunErrorMessage, ByErrorNumber) {
  struct Case {
    int number;
    const char* message;
  } cases[] = {
      {4, "Too many open files: CONFIG.SYS FILES=? is too small"},
      {100, "File read/write error"},
      {106, "File read/write error"},
      {150, "Critical File i/o error"},
      {159, "Printer out of paper"},
      {162, "Critical disc-drive error"},
      {200, "Division by zero"},
      {201, "Range Check error, re-boot computer"},
      {202, "Stack Overflow error, Contact Tomas Wendt"},
      {205, "Floating point OVERflow error, re-boot computer"},
      {207, "Floating point invalid operation, re-boot computer"},
  };
  for (const Case& c : cases) EXPECT_EQ(run_error_message(c.number), c.message) << c.number;
  // 2, 107, 163 and 203 each lie just outside a range of the table, so each must get the general
  // text.
  for (int other : {2, 107, 163, 203})
    EXPECT_NE(run_error_message(other).find("Contact Tomas Wendt"), std::string::npos) << other;
}

// Notes what the console showed when graphics were closed.
struct ClosingView : platform::GraphicsView {
  // Holds a reference to the test's output string, so that string must outlive the view.
  explicit ClosingView(const std::string& console_out) : out(console_out) {}
  void opened(const platform::Graphics&) override {}
  void changed(const platform::Graphics&) override {}
  void present(const platform::Graphics&) override {}
  // The test expects one closing although exit_handler closes graphics twice, so closing graphics
  // that are already closed must not reach the view.
  void closed() override { shown_at_close = out; ++closings; }
  const std::string& out;
  std::string shown_at_close = "not closed";
  int closings = 0;
};

TEST(ExitHandler, TellsTheConsoleAndTheDiagnosticFile) {
  // The process id in the name keeps test runs in parallel from sharing one file.
  std::string path = (std::filesystem::temp_directory_path() /
                      ("handler-test-" + std::to_string(getpid()) + ".txt")).string();
  std::string out;
  platform::StreamDisplay display(&out);
  platform::Console console;
  console.set_display(&display);
  // A window and background other than the defaults, so the test can see exit_handler set the full
  // window and black again.
  console.window(10, 5, 70, 22);
  console.text_background(platform::blue);

  // The map is on the graphics screen when the error comes.
  ClosingView view(out);
  platform::Graphics graphics;
  graphics.set_view(&view);
  graphics.init(platform::driver_detect, 0);

  platform::TextWriter diagnostic_file;
  ASSERT_TRUE(diagnostic_file.create(path));
  diagnostic_file.write_line("trace");
  exit_handler(console, graphics, kDiagnosticBuild, diagnostic_file, 201);

  EXPECT_FALSE(graphics.is_open());
  EXPECT_EQ(view.closings, 1);
  // Empty output at the close shows that graphics were closed before either message line was
  // written.
  EXPECT_EQ(view.shown_at_close, "") << "back on the text screen before the message";
  EXPECT_EQ(out, "KORVEL detected:\nRange Check error, re-boot computer\n");
  // The background is in the high four bits and the foreground in the low four, so this is white
  // on black.
  EXPECT_EQ(console.text_attr(), (platform::black << 4) | platform::white);
  EXPECT_EQ(console.window_rect().left, 1);
  EXPECT_FALSE(diagnostic_file.is_open());
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "trace\nKORVEL detected:\nRange Check error, re-boot computer\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace control
