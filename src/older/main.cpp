// korv: the older map program.
#include <cstdio>
#include <string>
#include <vector>

#include "older/korv_program.h"
#include "platform/io.h"

int main(int argc, char** argv) {
  // A terminal too small for the screen is a graphics failure to korv.
  std::unique_ptr<platform::System> system =
      platform::open_system({.too_small_lead = older::kGraphicsInitError});
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> closing_notes;
  int code = older::run_korv(system->io(), system->graphics, args, closing_notes);
  platform::close_system(*system, code);
  // What the screen showed only for a moment, on the terminal's own screen.
  if (system->terminal_output)
    for (const std::string& line : closing_notes) std::printf("%s\n", line.c_str());
  return code;
}
