// The ways the program ends by its own decision, and the texts that tell
// the user how to call it.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

namespace control {

enum ExitCode {
  exit_ok = 0,
  exit_information_only = 1,
  exit_data_check_warning = 2,
  exit_output_failed = 4,
  exit_input_failed = 6,
  exit_command_line_error = 7,
};

// The one way the program ends by its own decision: unwinds to main, which
// closes the diagnostic file, restores the terminal and ends the process.
[[noreturn]] void exit_with_code(int code);

void show_exit_codes(platform::Console& console);

// korvel's list, one line per code in the order shown ("2       Ran but
// ..." is the third), and the list shown with other lines.
std::vector<std::string> exit_code_lines();
void show_exit_codes(platform::Console& console, const std::vector<std::string>& lines);

// The usage text, one line each, and the text written on the console.
std::vector<std::string> usage_lines();
void show_usage(platform::Console& console);

// korvel's banner above the message for an over-long name: its name and
// version, then its build date and notice.
std::vector<std::string> path_banner_lines();

// Writes `banner` and the message for an over-long name or option, then
// ends with 7; without a banner, korvel's.
[[noreturn]] void report_path_too_long(platform::Console& console,
                                       const std::vector<std::string>& banner,
                                       const std::string& argument);
[[noreturn]] void report_path_too_long(platform::Console& console, const std::string& argument);

}  // namespace control
