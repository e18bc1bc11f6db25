// The texts that tell the user how to call the harness, and the report that
// ends a run on an over-long name.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace harness {

// `program_name` is "KORV  " or "KORVS ".
void show_usage(platform::Console& console, std::string_view program_name);

void show_exit_codes(platform::Console& console);

// One line naming the argument, no banner; ends with exit code 7.
[[noreturn]] void report_path_too_long(platform::Console& console, const std::string& argument);

}  // namespace harness
