// What the user is told when the program stops on a run-time error.
#pragma once

#include <string>

#include "control/version.h"
#include "platform/files.h"
#include "platform/io.h"

namespace control {

// The message for a run-time error number.
std::string run_error_message(int number);

// The closing steps of every end: graphics closed (nothing happens when
// they are off), back to the text screen in white on black, and the
// diagnostic file closed. Also used after each map.
void close_down(platform::Console& console, platform::Graphics& graphics,
                platform::TextWriter& diagnostic_file);

// Reports a run-time error: the closing steps, then the two lines naming it
// on the console and, in the diagnostic build, in the diagnostic file.
void exit_handler(platform::Console& console, platform::Graphics& graphics, const BuildConfig& build,
                  platform::TextWriter& diagnostic_file, int error_number);

// The same for a program of another name ("KORV detected:").
void exit_handler(platform::Console& console, platform::Graphics& graphics,
                  const std::string& program_name, const BuildConfig& build,
                  platform::TextWriter& diagnostic_file, int error_number);

}  // namespace control
