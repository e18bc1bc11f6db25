// What a program talks to the user through: console, keyboard and clock.
// The real ones come from open_system(); tests put in their own.
#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace platform {

struct Io {
  Console& console;
  Keyboard& keyboard;
  Clock& clock;
};

// The real console, keyboard, clock and graphics screen. Terminal mode when
// standard output (for the screen) or standard input (for the keys) is a
// terminal; stream mode otherwise. The graphics screen is shown only on a
// terminal; in stream mode it is drawn all the same, unseen. On a terminal a
// change of its size repaints the screen (or the picture) from the program's
// own copy. A write beyond the file-size limit fails (EFBIG) rather than
// ending the process.
struct System {
  Console console;
  std::unique_ptr<Display> display;
  Graphics graphics;
  std::unique_ptr<GraphicsView> graphics_view;
  std::unique_ptr<ResizeHandler> resize_handler;  // on a terminal
  std::unique_ptr<ByteSource> key_bytes;
  std::unique_ptr<Keyboard> keyboard;
  std::unique_ptr<Clock> clock;
  bool terminal_output = false;
  bool terminal_input = false;

  Io io() { return Io{console, *keyboard, *clock}; }
};

// What a program asks of the terminal it runs in.
struct ScreenNeeds {
  // A run whose results are files: a terminal smaller than the 80 by 24
  // screen is used as redirected output is (plain lines, the map drawn
  // unseen), and a line on standard error says so.
  bool optional = false;
  // Put before the line that refuses a terminal too small for the screen
  // (exit code 6), for a program that counts it a failure of its graphics.
  std::string too_small_lead = "";
};

std::unique_ptr<System> open_system(const ScreenNeeds& needs = {});

// A message a script should be able to catch (a file not written, a
// material not on file): a copy on standard error besides where the
// message goes already. Not when standard error is the same file as
// standard output, which shows it once. On a terminal the copy waits until
// close_system has given the terminal back.
void copy_to_standard_error(const std::string& line);

// Closes graphics, leaves the alternate screen, ends an open line and
// gives the terminal back its own state. After an unsuccessful end
// (`exit_code` not 0) the text of the screen that is left is printed, so its
// last message stays readable.
void close_system(System& system, int exit_code);

// The text rows of the screen from the first to the last that is not
// blank, without trailing blanks, in UTF-8.
std::string screen_text(const Console& console);

}  // namespace platform
