// korvel and korvel-diag: the interactive map program, in its release and
// diagnostic builds (KORVEL_DIAGNOSTIC chooses at build time).
#include <string>
#include <vector>

#include "control/program.h"
#include "platform/io.h"

int main(int argc, char** argv) {
#ifdef KORVEL_DIAGNOSTIC
  const control::BuildConfig& build = control::kDiagnosticBuild;
#else
  const control::BuildConfig& build = control::kReleaseBuild;
#endif
  std::unique_ptr<platform::System> system = platform::open_system();
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = control::run_korvel(system->io(), system->graphics, build, args);
  platform::close_system(*system, code);
  return code;
}
