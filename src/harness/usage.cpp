/*
 * Writes the harness's help texts line by line to the console. These are the usage with an example
 * call, the table of exit codes, and the one-line report for an over-long argument. That report
 * then ends the run through control::exit_with_code with the command-line error code.
 */
#include "harness/usage.h"

#include "control/exit_codes.h"

namespace harness {

void show_usage(platform::Console& console, std::string_view program_name) {
  const std::string name(program_name);
  console.writeln("usage:  " + name + " <path><dataname> <options>");
  // The doubled backslashes print as single ones, so the example shows a backslash-separated path.
  console.writeln("e.g.    " + name + " \\source\\copper /f /w:\\op\\copper.lst /s-");
  console.writeln();
  static const char* const kLines[] = {
      "/h      help and information only",
      "/f      fast option, no interaction with user",
      "/e      display exit codes only",
      "/s      options for stress map:",
      "          /s+     produce a stress map (default)",
      "          /s-     do not produce a stress map at all",
      "/t      options for temperature map (as for /s)",
      "/w      produce a listing to the printer",
      "/w:<fn> sends the listing to a file instead of the printer",
      "        (<fn> denotes full path & filename)",
  };
  for (const char* line : kLines) console.writeln(line);
  console.writeln();
}

void show_exit_codes(platform::Console& console) {
  static const char* const kLines[] = {
      "0       Everything ran OK",
      "1       Help or exit codes information only",
      "2       Ran but input data gives cause for concern",
      "4       Failed to write all output files correctly",
      "6       Failed to open an input file",
      "7       Error in command line options",
      "8       Internal error, telephone +99 (555) 010101",
  };
  // The blank line comes before this table, where show_usage instead ends its text with one.
  console.writeln();
  console.writeln("Exit codes are:");
  for (const char* line : kLines) console.writeln(line);
}

void report_path_too_long(platform::Console& console, const std::string& argument) {
  // The argument follows the colon directly, with no space between them.
  console.writeln("Path string too long (>pathlength chars):" + argument);
  control::exit_with_code(control::exit_command_line_error);
}

}  // namespace harness
