// linesort: sorts the lines of a text file on a range of columns.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "linesort/arguments.h"
#include "linesort/error_exit.h"
#include "linesort/runtime_report.h"
#include "linesort/sort_memory.h"
#include "linesort/sort_run.h"
#include "platform/io.h"
#include "platform/process.h"
#include "platform/suite.h"

namespace {

const char kHelp[] =
    "usage: linesort [input-file [output-file]] [--sort-memory=BYTES]\n"
    "Sorts the lines of a text file on a range of columns, asking for what is\n"
    "not given: the input file, the output file (proposed: the input's name in\n"
    "capitals with .SRT), whether case counts, and the first and last columns.\n"
    "  --sort-memory=BYTES  the memory the sort may use (at most 15 MiB); a\n"
    "                       smaller value makes it use its work file SOWRK.$$$\n"
    "                       (SOWRK1.$$$ and on beside other runs in the folder)\n"
    "  --help               this text\n"
    "  --version            the suite's version\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // --help and --version are answered before anything else is parsed, and they end the program
  // with code 0.
  if (platform::answer_suite_options(args, "linesort", kHelp, "")) return 0;
  const linesort::Arguments arguments = linesort::parse_arguments(args);
  // Argument errors go to stderr before the screen is opened, and they give exit code 1.
  if (!arguments.error.empty()) {
    std::fprintf(stderr, "linesort: %s\n", arguments.error.c_str());
    return 1;
  }
  const double sort_memory = linesort::choose_sort_memory(arguments.sort_memory);

  auto system = platform::open_system();
  platform::Io io = system->io();
  int code = 0;
  try {
    try {
      // The inner try turns an allocation failure anywhere in the run into the heap-overflow
      // run-time error, so the outer handler reports it like any other.
      code = linesort::run_linesort(io, arguments.files, sort_memory);
    } catch (const std::bad_alloc&) {
      throw platform::RuntimeError{platform::error_heap_overflow};
    }
  } catch (const platform::ProgramExit& exit) {
    // A ProgramExit thrown anywhere in the run ends it with the code the exit carries.
    code = exit.code;
  } catch (const platform::RuntimeError& error) {
    // The report goes to the console and is also kept as the closing message, so it can be shown
    // again after the screen is closed; the exit code is the error's number.
    const std::string report = linesort::runtime_error_text(error.number);
    io.console.writeln();
    io.console.writeln(report);
    linesort::note_closing_message(report);
    code = error.number;
  }
  platform::close_system(*system, 0);  // the closing message is repeated below
  // A terminal shows its own screen again once ours is closed: the last
  // message is repeated there, where the user can still read it.
  if (system->terminal_output && !linesort::closing_message().empty())
    std::printf("%s\n", linesort::closing_message().c_str());
  return code;
}
