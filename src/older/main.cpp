// korv: the older map program.
#include <cstdio>
#include <string>
#include <vector>

#include "control/prompt_keys.h"
#include "material/data_files.h"
#include "older/korv_program.h"
#include "platform/io.h"

int main(int argc, char** argv) {
  // A terminal too small for the screen is a graphics failure to korv.
  std::unique_ptr<platform::System> system =
      platform::open_system({.too_small_lead = older::kGraphicsInitError});
  // On a terminal a key changed here and by another program since it was
  // read is asked about at the save; a stream run refuses such a save.
  if (system->terminal_input && system->terminal_output)
    material::set_conflict_question(control::conflict_question_on_prompt_row(system->io()));
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> closing_notes;
  int code = older::run_korv(system->io(), system->graphics, args, closing_notes);
  platform::close_system(*system, code);
  // What the screen showed only for a moment, on the terminal's own screen.
  if (system->terminal_output)
    for (const std::string& line : closing_notes) std::printf("%s\n", line.c_str());
  return code;
}
