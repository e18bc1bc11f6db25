// How the program ends by its own decision, and the last message it gave,
// which is repeated on a terminal once the program's screen is gone.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace linesort {

// Puts `message` on the bottom line of the whole screen in light grey on
// black and ends the program with `exit_code`: 0 when the user chose to
// stop, kCannotCreateExitCode when the output cannot be written.
[[noreturn]] void error_exit(platform::Console& console, std::string_view message, int exit_code = 0);

constexpr int kCannotCreateExitCode = 4;

// Remembers the closing message of the run.
void note_closing_message(std::string_view message);
const std::string& closing_message();

}  // namespace linesort
