// korv's command line: its usage text, banner line and exit-code list, and
// the reading of its options into the shared RunOptions.
#pragma once

#include <string>
#include <vector>

#include "control/long_options.h"
#include "control/options.h"
#include "platform/console.h"

namespace older {

inline constexpr const char* kKorvName = "KORV";
// The name in six characters, as the title rows, the listing and the usage
// text write it.
inline constexpr const char* kKorvTitle = "KORV  ";
inline constexpr const char* kKorvBuildDate = "27th June 1988";

// "KORV   27th June 1988 " and the notice.
std::string korv_banner_line();

std::vector<std::string> korv_usage_lines();
std::vector<std::string> korv_exit_code_lines();

// What --help and --version write.
control::LongOptionTexts korv_long_option_texts();

// Reads the arguments (without the program name) into `options`: korvel's
// rules, except that /h writes the banner line and the usage text (no key,
// no contact lines), /e the banner line and the exit codes, /w asks for the
// printed listing and /w:<fn> for the listing file instead, /c sets the CGA
// plot, and /l and /? mean nothing. Ends the program (ProgramExit) with
// code 1 after help or the exit codes, 7 for an over-long name or a
// plot-file option, 4 when the listing file cannot be created. Clears the
// screen at the end.
void parse_korv_command_line(platform::Console& console, const std::vector<std::string>& args,
                             control::RunOptions& options);

}  // namespace older
