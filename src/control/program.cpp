/*
 * Builds the state of one run and runs it. run_korvel gives Program the caller's graphics, closing
 * notes and standard output, then answers help or version, initialises the utilities and enters
 * main_loop. Each way a run ends is caught and turned into the code returned. A ProgramExit closes
 * down, while a RuntimeError or an allocation failure goes through exit_handler with its error
 * number.
 */
#include "control/program.h"

#include <new>

#include "control/long_options.h"
#include "control/main_loop.h"
#include "control/run_error.h"
#include "control/startup.h"
#include "platform/process.h"

namespace control {

// files holds the parameter and reference file names. The printer is owned by Program through a
// unique_ptr.
Program::Program(platform::Io io, const BuildConfig& build, std::vector<std::string> arguments)
    : io(io),
      build(build),
      arguments(std::move(arguments)),
      files{kParameterFile, kReferenceFile},
      printer(std::make_unique<platform::SystemPrinter>()) {}

// The diagnostic file is passed only when the build enables diagnostics, and nullptr otherwise.
editing::EditContext edit_context(Program& program) {
  return editing::EditContext{
      program.io, kProgramName, program.options.material_name, program.files,
      program.build.diagnostic ? &program.diagnostic_file : nullptr, 0};
}

void note_for_the_end(Program& program, const std::string& line, bool write_now) {
  // closing_notes is set only by run_korvel, so without it the line is at most written, never
  // kept.
  if (program.closing_notes) program.closing_notes->push_back(line);
  if (write_now) program.io.console.writeln(line);
}

int run_korvel(platform::Io io, platform::Graphics& graphics, const BuildConfig& build,
               const std::vector<std::string>& args, std::vector<std::string>& closing_notes,
               StandardOutput& standard_output) {
  // Program lives only for this call. Its pointers refer to the caller's graphics, notes and
  // output, which outlive it.
  Program program(io, build, args);
  program.graphics = &graphics;
  program.closing_notes = &closing_notes;
  program.standard_output = &standard_output;
  try {
    answer_help_or_version(program.io.console, build, args);
    init_utilities(program.io, build, program.diagnostic_file, program.material);
    main_loop(program);
  } catch (const platform::ProgramExit& end) {
    close_down(program.io.console, graphics, program.diagnostic_file);
    return end.code;
  } catch (const platform::RuntimeError& error) {
    exit_handler(program.io.console, graphics, build, program.diagnostic_file, error.number);
    return error.number;
  } catch (const std::bad_alloc&) {
    exit_handler(program.io.console, graphics, build, program.diagnostic_file,
                 platform::error_heap_overflow);
    return platform::error_heap_overflow;
  }
}

}  // namespace control
