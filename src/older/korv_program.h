// The records of one run of korv, owned by main, and the program's run
// from start-up to its end.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/options.h"
#include "material/catalogue.h"
#include "material/data_set.h"
#include "material/stash.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/io.h"
#include "platform/printer.h"

namespace older {

struct KorvProgram {
  // `io` reads its keys through an EscapeQuitsKeyboard over `raw_keys`.
  KorvProgram(platform::Io io, platform::Keyboard& raw_keys, std::vector<std::string> arguments);

  // The keyboard as it is, for the map run, where Escape stops the drawing.
  platform::Keyboard& raw_keyboard() { return *raw_keys; }

  platform::Io io;
  platform::Keyboard* raw_keys;
  control::RunOptions options;
  material::MaterialDataSet material;
  platform::TextWriter diagnostic_file;  // "debug.txt", always written
  std::vector<std::string> arguments;    // the command line after the program name
  std::string parameter_file;            // "matlpars.dat"
  material::MaterialCatalogue catalogue;
  material::Stash stash;  // the data lines of the material last read
  std::unique_ptr<platform::Printer> printer;
  platform::Graphics* graphics = nullptr;
  std::vector<std::string> plot_files;  // --plot= patterns
  // The material menu's choice as typed (C, R or S in either case); R when
  // the material came from the command line.
  char menu_choice = 0;
  bool monochrome = false;  // the graphics driver is a monochrome one
  // The grain size the data file holds for the material read, when it lies
  // above the working limit (most likely micrometres written by korvel):
  // the data check reports it whether loading has limited it already (for
  // the edit pages) or not (a fast run).
  std::optional<double> grain_size_read;
  // Lines for the terminal's ordinary screen once the program has ended,
  // what the screen showed only for a moment: the caller's.
  std::vector<std::string>* closing_notes = nullptr;
};

// What the graphics failures of korv start with; a terminal too small for
// the screen is one.
inline constexpr const char* kGraphicsInitError = "Graphics init error: ";

// The parameters of the material read into the stash. A material without a
// line in the parameter file ends the program with exit code 7, after a
// line that names it.
void load_korv_parameters(KorvProgram& program);
// Its variables; unless `fast_run` the working limits follow. Notes a grain
// size above its limit in grain_size_read.
void load_korv_variables(KorvProgram& program, bool fast_run);

// Runs korv with the arguments that follow the program's name; returns the
// exit code. `closing_notes` gets the lines to show on a terminal's
// ordinary screen after the end.
int run_korv(platform::Io io, platform::Graphics& graphics, const std::vector<std::string>& args,
             std::vector<std::string>& closing_notes);

}  // namespace older
