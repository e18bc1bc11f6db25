#include "control/material_loading.h"

#include "control/version.h"
#include "material/stash.h"
#include "platform/process.h"

namespace control {

void load_material_parameters(Program& program) {
  try {
    material::load_parameters(program.material, program.stash);
  } catch (const platform::ProgramExit&) {
    // The line is written on the ordinary screen, so that it stays there
    // after the program has gone.
    platform::Console& console = program.io.console;
    console.release_screen();
    console.window(1, 1, platform::Console::kWidth, platform::Console::kHeight);
    console.text_background(platform::black);
    console.text_color(platform::white);
    console.writeln(std::string(kProgramName) + ": no parameter lines for \"" +
                    program.options.material_name + "\" in " + program.files.parameters);
    throw;
  }
}

}  // namespace control
