// korvshell and korvshells: the command-line and redraw harness, built twice
// from this source. KORVSHELLS chooses the name in the usage text.
#include <memory>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/io.h"
#include "platform/suite.h"

namespace {

#ifdef KORVSHELLS
constexpr const char* kProgramName = "KORVS ";
#define KORVSHELL_NAME "korvshells"
#else
constexpr const char* kProgramName = "KORV  ";
#define KORVSHELL_NAME "korvshell"
#endif

const char kHelp[] =
    "usage: " KORVSHELL_NAME " [<path><dataname>] [options]\n"
    "A test harness of a map program's command line and redraw loop.\n"
    "  /h             the usage text\n"
    "  /e             the list of exit codes\n"
    "  /f, /d         fast run; /d also pauses\n"
    "  /o             the 640x400 mode\n"
    "  /s-, /t-       recorded only\n"
    "  /w             a listing to the printer (recorded only)\n"
    "  /w:<file>      a listing file, created at once\n"
    "  --help         this text\n"
    "  --version      the suite's version\n"
    "<dataname> needs both <dataname>.p and <dataname>.v. Each redraw writes\n"
    "### BUG 1 ### three times; Escape or Q ends the run.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (platform::answer_suite_options(args, KORVSHELL_NAME, kHelp, "")) return 0;
  std::unique_ptr<platform::System> system = platform::open_system();
  int code = harness::run_harness(system->io(), kProgramName, args);
  // Every end, planned or not, gives the terminal back its own state.
  platform::close_system(*system, code);
  return code;
}
