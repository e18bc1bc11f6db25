/*
 * Reads material names from a fixed field on the catalogue screen and uses them to pick, create or
 * copy a data set. Every entry goes through read_name_field, which upper-cases up to nine
 * characters and ends the program on control-C. New names are also trimmed and must pass
 * storable_material_name; existing names must be in the catalogue. The Program overloads pass the
 * program's Io, catalogue and current name to the general ones, which write the accepted name into
 * that name.
 */
#include "control/name_prompts.h"

#include <string>

#include "console/line_input.h"
#include "console/text.h"
#include "control/exit_codes.h"
#include "control/material_loading.h"
#include "control/prompt_keys.h"
#include "control/screen_layout.h"
#include "material/catalogue.h"

namespace control {
namespace {

constexpr int kNameRow = 19;
// At most 9 characters are read; the cleared field is one column wider.
constexpr int kNameLength = 9;

// One entry of the name field, upper-cased: black on light grey from
// column 52 of the name row. Control-C ends the program.
std::string read_name_field(platform::Io& io) {
  platform::Console& console = io.console;
  console.text_background(platform::light_grey);
  // Cleared from column 51, one column before the input starts at 52, so the light grey field
  // shows a margin before the name.
  console.gotoxy(51, kNameRow);
  console.write(std::string(kNameLength + 1, ' '));
  console.gotoxy(52, kNameRow);
  console.text_color(platform::black);
  std::string name;
  bool aborted = false;
  console::read_line_field(io, name, kNameLength, kNameLength, aborted);
  // Control-C during the entry ends the whole program with exit_ok rather than returning to the
  // menu.
  if (aborted) exit_with_code(exit_ok);
  console::upper_case(name);
  console.text_background(platform::black);
  console.text_color(platform::yellow);
  return name;
}

// A new material's name, without blanks around it: asked for again, with a
// message on the prompt row, until it can be saved. A blank or split name
// would turn the saved lines into lines of other materials.
std::string read_new_name(platform::Io& io) {
  // The first entry comes without a message; the red message is shown only before each retry.
  std::string name = console::trim(read_name_field(io));
  if (material::storable_material_name(name)) return name;
  do {
    blank_row(io.console, kPromptRow, platform::black);
    io.console.gotoxy(1, kPromptRow);
    io.console.text_color(platform::red);
    io.console.write("        A NAME MUST BE ONE WORD, WITHOUT BLANKS");
    name = console::trim(read_name_field(io));
  } while (!material::storable_material_name(name));
  // The prompt row goes back to blue only once a storable name has been read.
  blank_row(io.console, kPromptRow, platform::blue);
  return name;
}

}  // namespace

void write_name_prompt(platform::Console& console, const char* what, const char* rest) {
  console.gotoxy(1, kNameRow);
  console.text_color(platform::yellow);
  console.write("      Enter  ");
  console.text_color(platform::white);
  console.write(what);
  console.text_color(platform::yellow);
  console.write(rest);
}

void enter_existing_name(Program& program) {
  enter_existing_name(program.io, program.catalogue, program.options.material_name);
}

void enter_existing_name(platform::Io& io, const material::MaterialCatalogue& catalogue,
                         std::string& material_name) {
  blank_row(io.console, kPromptRow, platform::blue);
  std::string name;
  do {
    // A name not in the catalogue is simply read again, with no message; only a catalogue name or
    // control-C leaves the loop.
    name = read_name_field(io);
  } while (!material::material_in_catalogue(catalogue, name));
  material_name = name;
}

char enter_new_name(Program& program) {
  return enter_new_name(program.io, program.catalogue, program.options.material_name);
}

char enter_new_name(platform::Io& io, const material::MaterialCatalogue& catalogue,
                    std::string& material_name) {
  platform::Console& console = io.console;
  blank_row(console, kPromptRow, platform::blue);
  const std::string name = read_new_name(io);
  material_name = name;
  // The name row is cleared before the catalogue check, so that the overwrite question can be
  // written on it.
  blank_row(console, kNameRow, platform::black, kWindowWidth - 1);
  // A fresh name needs no confirmation and returns 'Y' as if it had been answered.
  if (!material::material_in_catalogue(catalogue, name)) return 'Y';

  console.text_color(platform::red);
  console.gotoxy(1, kPromptRow);
  console.write("        THIS WILL OVER-WRITE AND DELETE EXISTING DATA");
  console.gotoxy(1, kNameRow);
  console.text_color(platform::yellow);
  console.write("      Material: ");
  console.text_color(platform::white);
  console.write(name);
  console.text_color(platform::yellow);
  console.write(".   IS THIS CORRECT (Y/N) ?  ");
  // Only Y, N, y or n are accepted, and the caller checks both cases of Y.
  return read_choice(io, "YNyn");
}

void duplicate_material(Program& program) {
  platform::Console& console = program.io.console;
  RunOptions& options = program.options;

  material::show_material_catalogue(console, program.files.parameters, program.catalogue);
  write_name_prompt(console, "NAME  ", "for material to be copied... ");
  enter_existing_name(program);

  // The material to copy is read and loaded under its old name before the new name is asked for,
  // so the data set in memory is the old one when it is saved under the new name.
  material::read_material(program.io, program.files, options.material_name, program.stash,
                          program.material.reference);
  // Loaded as in a fast run: no screens, no working limits.
  load_material_parameters(program);
  material::load_variables(program.material, program.stash, true);

  char answer;
  do {
    material::show_material_catalogue(console, program.files.parameters, program.catalogue);
    write_name_prompt(console, "New NAME ", "for the old material data... ");
    // On N the catalogue is redrawn and the name asked again; material_name already holds the
    // refused name until the next entry replaces it.
    answer = enter_new_name(program);
  } while (answer != 'Y' && answer != 'y');

  blank_row(console, kNameRow, platform::black, kWindowWidth - 1);
  blank_row(console, kPromptRow, platform::black, kWindowWidth - 1);
  console.gotoxy(1, kPromptRow);
  console.text_color(platform::yellow);
  console.write("      Backing-up and Saving the Data");
  // All three saves use options.material_name, which enter_new_name has set to the new name.
  material::save_parameters(console, program.files.parameters, program.material, options.material_name);
  material::save_variables(console, program.files.parameters, program.material, options.material_name);
  material::save_references(console, program.files.references, program.material.reference,
                            options.material_name,
                            program.build.diagnostic ? &program.diagnostic_file : nullptr);
  // The new name is added to the catalogue in memory only after the three saves.
  material::add_material_name(program.catalogue, options.material_name);
}

}  // namespace control
