#include "harness/harness.h"

#include <new>

#include "control/exit_codes.h"
#include "harness/harness_options.h"
#include "platform/process.h"

namespace harness {
namespace {

const int kEscape = 27;

}  // namespace

void redraw_until_quit(platform::Io& io, const RedrawState& state) {
  for (;;) {
    redraw_step(io.console, state);
    int key = io.keyboard.read_key();
    if (key == 0) {
      // Its scan code may equal "Q" (Page Down) or Escape; it is not a quit key.
      io.keyboard.read_key();
      continue;
    }
    if (key == kEscape || key == 'Q' || key == 'q') return;
  }
}

void exit_handler(platform::Console& console) {
  // No graphics to close: the harness never opens them.
  console.release_screen();
  console.window(1, 1, platform::Console::kWidth, platform::Console::kHeight);
  console.text_background(platform::black);
  console.text_color(platform::white);
}

int run_harness(platform::Io io, std::string_view program_name, const std::vector<std::string>& args) {
  HarnessOptions options;
  // A planned end (ProgramExit) passes the exit handler by; only a run-time
  // error runs it. The control-C key is no break here: it redraws like any
  // other key.
  try {
    parse_harness_command_line(io.console, program_name, args, options);
    redraw_until_quit(io, RedrawState{});
  } catch (const platform::ProgramExit& end) {
    return end.code;
  } catch (const platform::RuntimeError& error) {
    exit_handler(io.console);
    return error.number;
  } catch (const std::bad_alloc&) {
    exit_handler(io.console);
    return platform::error_heap_overflow;
  }
  return options.data_check_warning ? control::exit_data_check_warning : control::exit_ok;
}

}  // namespace harness
