// korvel and korvel-diag: the interactive map program, in its release and
// diagnostic builds (KORVEL_DIAGNOSTIC chooses at build time).
#include <cstdio>
#include <string>
#include <vector>

#include "control/program.h"
#include "control/standard_output.h"
#include "control/startup.h"
#include "control/prompt_keys.h"
#include "material/data_files.h"
#include "platform/io.h"

int main(int argc, char** argv) {
#ifdef KORVEL_DIAGNOSTIC
  const control::BuildConfig& build = control::kDiagnosticBuild;
#else
  const control::BuildConfig& build = control::kReleaseBuild;
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  // Before the screen is opened: a run that writes a file to "-" keeps its
  // screen off the standard output.
  control::StandardOutput standard_output = control::claim_standard_output(args);
  // A fast run of a material keeps its results in files: a small terminal
  // does not stop it.
  std::unique_ptr<platform::System> system =
      platform::open_system({.optional = control::fast_run_of_a_material(args)});
  // On a terminal a key changed here and by another program since it was
  // read is asked about at the save; a stream run refuses such a save.
  if (system->terminal_input && system->terminal_output)
    material::set_conflict_question(control::conflict_question_on_prompt_row(system->io()));
  std::vector<std::string> closing_notes;
  int code = control::run_korvel(system->io(), system->graphics, build, args, closing_notes, standard_output);
  platform::close_system(*system, code);
  // A terminal shows its own screen again once ours is closed: what was
  // held for the standard output goes there, then what the user must still
  // read.
  std::fwrite(standard_output.held().data(), 1, standard_output.held().size(), stdout);
  if (system->terminal_output)
    for (const std::string& line : closing_notes) std::printf("%s\n", line.c_str());
  return code;
}
