/*
 * Ends the run when the program itself decides to stop. The message is drawn on the bottom row of
 * the full screen and kept for closing_message. Then ProgramExit is thrown, carrying the exit
 * code, for the caller to catch.
 */
#include "linesort/error_exit.h"

#include "platform/process.h"

namespace linesort {
namespace {
std::string last_message;
}

void error_exit(platform::Console& console, std::string_view message, int exit_code) {
  // The window is reset first so the bottom row can be reached whatever window was set.
  console.window(1, 1, platform::Console::kWidth, platform::Console::kHeight);
  console.text_color(platform::white);
  console.text_background(platform::black);
  console.set_text_attr(console.text_attr() & ~0x08);  // low intensity
  console.gotoxy(1, platform::Console::kHeight);
  console.write(message);
  console.clreol();
  note_closing_message(message);
  throw platform::ProgramExit{exit_code};
}

void note_closing_message(std::string_view message) { last_message = message; }

const std::string& closing_message() { return last_message; }

}  // namespace linesort
