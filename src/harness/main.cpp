// korvshell and korvshells: the command-line and redraw harness, built twice
// from this source. KORVSHELLS chooses the name in the usage text.
#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/io.h"

namespace {

#ifdef KORVSHELLS
constexpr const char* kProgramName = "KORVS ";
#else
constexpr const char* kProgramName = "KORV  ";
#endif

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<platform::System> system = platform::open_system();
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = harness::run_harness(system->io(), kProgramName, args);
  // Every end, planned or not, gives the terminal back its own state.
  platform::close_system(*system, code);
  return code;
}
