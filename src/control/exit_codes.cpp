/*
 * Ends the program on its own decision and builds the texts that tell the user about exit codes
 * and usage. exit_with_code throws platform::ProgramExit, which carries the code up to main
 * instead of ending the process here. Each text is made as a vector of lines first and written to
 * a Console only afterwards, so other code can take the same lines, as help screen 3 does with
 * usage_lines. report_path_too_long writes a banner and a message, then ends with
 * exit_command_line_error (7).
 */
#include "control/exit_codes.h"

#include "control/version.h"
#include "platform/process.h"

namespace control {

// Throwing rather than exiting lets destructors run on the way to main, and lets tests catch
// ProgramExit and read its code.
void exit_with_code(int code) { throw platform::ProgramExit{code}; }

std::vector<std::string> exit_code_lines() {
  return {
      "0       Everything ran OK",
      "1       Help or exit codes information only",
      "2       Ran but input data gives a DATA CHECK message",
      "4       Failed to write all output files correctly",
      "6       Failed to open an input file",
      "7       Error in command line options",
      "8       Internal error, telephone +99 (555) 010101",
  };
}

// Passes the standard list on; the two-argument form writes any lines under the same blank line
// and heading.
void show_exit_codes(platform::Console& console) { show_exit_codes(console, exit_code_lines()); }

void show_exit_codes(platform::Console& console, const std::vector<std::string>& lines) {
  console.writeln();
  console.writeln("Exit codes are:");
  for (const std::string& line : lines) console.writeln(line);
}

// Built from kProgramName, so the usage line and the example always carry the program's current
// name.
std::vector<std::string> usage_lines() {
  const std::string name = kProgramName;
  return {
      " usage:  " + name + " <dataname> <options>",
      " e.g.    " + name + " copper /f /w:\\op\\copper.lst /s-",
      "",
      " /h /?   help and information only",
      " /f      fast option, no interaction with user",
      " /e      display exit codes only",
      " /s      options for strain-rate map:",
      "           /s+  produce, /s- don't produce, a strain-rate map",
      " /t      options for temperature map (as for /s)",
      " /l:<p>  write a listing to the printer",
      "         (<p> is O, E or L, for Ordinary, Epson or Laser)",
      " /w:<fn> write a listing to a file, <fn> is a full filename",
      " /o      attempts an Olivetti (AT&T, Compaq) 640x400 plot",
      " /c      produces a CGA 640x200 plot - easy screen printing",
  };
}

void show_usage(platform::Console& console) {
  for (const std::string& line : usage_lines()) console.writeln(line);
}

// Two lines: name and version, then seven blanks, the build date and the notice.
std::vector<std::string> path_banner_lines() {
  return {std::string(kProgramName) + " v" + kVersion,
          std::string("       ") + kBuildDate + " " + kNotice};
}

void report_path_too_long(platform::Console& console, const std::vector<std::string>& banner,
                          const std::string& argument) {
  for (const std::string& line : banner) console.writeln(line);
  console.writeln("Path string too long (>pathlength chars):" + argument);
  // Nothing is written after the message; the throw leaves this function and its callers at once.
  exit_with_code(exit_command_line_error);
}

void report_path_too_long(platform::Console& console, const std::string& argument) {
  report_path_too_long(console, path_banner_lines(), argument);
}

}  // namespace control
