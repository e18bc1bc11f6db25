// The records of one run of korv, owned by main, and the program's run
// from start-up to its end.
#pragma once

#include <memory>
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
};

// Runs korv with the arguments that follow the program's name; returns the
// exit code.
int run_korv(platform::Io io, platform::Graphics& graphics, const std::vector<std::string>& args);

}  // namespace older
