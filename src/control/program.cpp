#include "control/program.h"

#include <new>

#include "control/main_loop.h"
#include "control/run_error.h"
#include "control/startup.h"
#include "platform/process.h"

namespace control {

int run_korvel(platform::Io io, const BuildConfig& build, const std::vector<std::string>& args) {
  Program program(io, build, args);
  try {
    init_utilities(program.io, build, program.diagnostic_file, program.material);
    main_loop(program);
  } catch (const platform::ProgramExit& end) {
    close_down(program.io.console, program.diagnostic_file);
    return end.code;
  } catch (const platform::RuntimeError& error) {
    exit_handler(program.io.console, build, program.diagnostic_file, error.number);
    return error.number;
  } catch (const std::bad_alloc&) {
    exit_handler(program.io.console, build, program.diagnostic_file, platform::error_heap_overflow);
    return platform::error_heap_overflow;
  }
}

}  // namespace control
