/*
 * Wraps the parameter loading so that a failed load leaves a reason on the screen. When the loader
 * throws ProgramExit, the screen is handed back, reset to white on black over the whole window,
 * and one line naming the material and the file is written before the same exit is thrown on.
 * load_material_parameters feeds it the program's own tables, data set, stash and names.
 */
#include "control/material_loading.h"

#include "control/version.h"
#include "platform/process.h"

namespace control {

void load_parameters_or_say_why(platform::Console& console, const material::TableSet& tables,
                                material::MaterialDataSet& data, const material::Stash& stash,
                                std::string_view program_name, const std::string& material_name,
                                const std::string& parameter_file) {
  try {
    material::load_parameters(tables, data, stash);
  } catch (const platform::ProgramExit&) {
    console.release_screen();
    console.window(1, 1, platform::Console::kWidth, platform::Console::kHeight);
    console.text_background(platform::black);
    console.text_color(platform::white);
    console.writeln(std::string(program_name) + ": no parameter lines for \"" + material_name +
                    "\" in " + parameter_file);
    // Thrown on unchanged, so the exit that the loader raised still ends the program after the
    // line has been written.
    throw;
  }
}

void load_material_parameters(Program& program) {
  load_parameters_or_say_why(program.io.console, material::korvel_tables(), program.material,
                             program.stash, kProgramName, program.options.material_name,
                             program.files.parameters);
}

}  // namespace control
