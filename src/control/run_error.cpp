/*
 * Turns a run-time error number into a message and takes the screen back to plain text at the
 * program's end. run_error_message scans a table of ranges. exit_handler closes graphics, writes
 * two lines on the full-screen console and, in the diagnostic build, into the diagnostic file. It
 * then calls close_down, which closes graphics again, resets the window and colours and closes the
 * diagnostic file. The shorter exit_handler passes kProgramName as the program's name.
 */
#include "control/run_error.h"

#include "platform/process.h"

namespace control {
namespace {

// An inclusive range of error numbers that share one message; a single number has first equal to
// last.
struct ErrorMessage {
  int first, last;
  const char* text;
};

// Tested in this order.
const ErrorMessage kMessages[] = {
    {4, 4, "Too many open files: CONFIG.SYS FILES=? is too small"},
    {200, 200, "Division by zero"},
    {201, 201, "Range Check error, re-boot computer"},
    {202, 202, "Stack Overflow error, Contact Tomas Wendt"},
    {205, 205, "Floating point OVERflow error, re-boot computer"},
    {207, 207, "Floating point invalid operation, re-boot computer"},
    {100, 106, "File read/write error"},
    {150, 158, "Critical File i/o error"},
    {159, 159, "Printer out of paper"},
    {160, 162, "Critical disc-drive error"},
};

}  // namespace

std::string run_error_message(int number) {
  // The first range holding the number gives the message.
  for (const ErrorMessage& m : kMessages)
    if (number >= m.first && number <= m.last) return m.text;
  // Any number outside every range, such as 107 or 163, gets this general text with the number in
  // it.
  return "Contact Tomas Wendt, or look up error " + std::to_string(number) +
         " in the reference manual's error list (pages 467 to 472)";
}

void close_down(platform::Console& console, platform::Graphics& graphics,
                platform::TextWriter& diagnostic_file) {
  graphics.close();
  console.window(1, 1, platform::Console::kWidth, platform::Console::kHeight);
  console.text_background(platform::black);
  console.text_color(platform::white);
  // A RuntimeError from closing the trace is swallowed, so the caller's ending goes on.
  try {
    diagnostic_file.close();
  } catch (const platform::RuntimeError&) {
    // Nothing more can be told about a trace that could not be finished.
  }
}

void exit_handler(platform::Console& console, platform::Graphics& graphics, const BuildConfig& build,
                  platform::TextWriter& diagnostic_file, int error_number) {
  exit_handler(console, graphics, kProgramName, build, diagnostic_file, error_number);
}

void exit_handler(platform::Console& console, platform::Graphics& graphics,
                  const std::string& program_name, const BuildConfig& build,
                  platform::TextWriter& diagnostic_file, int error_number) {
  graphics.close();  // the message is written on the text screen
  std::string first = program_name + " detected:";
  std::string second = run_error_message(error_number);
  // The message must stay readable after the program has gone.
  console.release_screen();
  console.window(1, 1, platform::Console::kWidth, platform::Console::kHeight);
  console.text_background(platform::black);
  console.text_color(platform::white);
  console.writeln(first);
  console.writeln(second);
  // The file is written only when it is open, and a failed write is dropped so that close_down
  // still runs.
  if (build.diagnostic && diagnostic_file.is_open()) {
    try {
      diagnostic_file.write_line(first);
      diagnostic_file.write_line(second);
    } catch (const platform::RuntimeError&) {
    }
  }
  // Graphics are closed here a second time; the header says this does nothing once they are off.
  close_down(console, graphics, diagnostic_file);
}

}  // namespace control
