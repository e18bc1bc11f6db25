// The harness program: its command line, then the redraw and key loop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "harness/redraw.h"
#include "platform/io.h"

namespace harness {

// Redraws, then waits for a key, until the key is Escape, Q or q. An
// extended key (0 and its scan code) counts as one key.
void redraw_until_quit(platform::Io& io, const RedrawState& state);

// What runs when the program ends other than by its own decision (a
// run-time error): back to the terminal's own screen, white on black.
void exit_handler(platform::Console& console);

// Runs the harness with the arguments that follow the program's name;
// `program_name` ("KORV  " or "KORVS ") is the name in the usage text.
// Returns the exit code.
int run_harness(platform::Io io, std::string_view program_name, const std::vector<std::string>& args);

}  // namespace harness
