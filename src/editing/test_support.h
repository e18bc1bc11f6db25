// Helpers of the editing tests: a console with the standard frame, keys
// typed by a script, and an edit context whose data files are the shipped
// ones, copied into a scratch directory.
#pragma once

#include <filesystem>
#include <string>

#include "console/frame.h"
#include "editing/edit_screens.h"
#include "material/stash.h"
#include "material/test_support.h"
#include "platform/process.h"

namespace editing::testing_support {

using material::testing_support::read_file_bytes;
using material::testing_support::ScratchDirectory;
using material::testing_support::write_file;

// Keys as a terminal sends them.
inline const std::string kUp = "\x1b[A";
inline const std::string kDown = "\x1b[B";
inline const std::string kRight = "\x1b[C";
inline const std::string kLeft = "\x1b[D";
inline const std::string kHome = "\x1b[H";
inline const std::string kEnd = "\x1b[F";
inline const std::string kPgUp = "\x1b[5~";
inline const std::string kPgDn = "\x1b[6~";
inline const std::string kIns = "\x1b[2~";
inline const std::string kDel = "\x1b[3~";
inline const std::string kCtrlPgUp = "\x1b[5;5~";
inline const std::string kCtrlPgDn = "\x1b[6;5~";
inline const std::string kShiftTab = "\x1b[Z";
inline const std::string kF1 = "\x1bOP";
inline const std::string kAltD = "\x1b" "d";
inline const std::string kAltQ = "\x1bq";
inline const std::string kAltW = "\x1bw";
inline const std::string kEsc(1, 27);

inline std::string repeat(const std::string& keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += keys;
  return all;
}

// A line filled with blanks to the width of the window.
inline std::string padded(const std::string& line) {
  return line + std::string(61 - line.size(), ' ');
}

// A framed screen, the keys of a script and the context of the screens.
struct Session {
  explicit Session(const std::string& keys, const std::string& name = "COPPER")
      : keyboard(keys),
        context{platform::Io{console, keyboard, clock}, "KORVEL", name,
                material::DataFiles{"matlpars.dat", "matlrefs.dat"}} {
    console::draw_screen_frame(console);
  }

  // Row y of the standard window, columns `from`..`to` of it.
  std::string row(int y, int from = 1, int to = 61) const {
    return console.row_text(y, from + 9, to + 9);
  }
  // Foreground and background colour at window column x of row y.
  int foreground(int x, int y) const { return console.cell(x + 9, y).attr & 0x0F; }
  int background(int x, int y) const { return (console.cell(x + 9, y).attr >> 4) & 0x07; }
  // Whether every key of the script has been read (the end of the script
  // reads as control-C).
  bool keys_used_up() { return keyboard.read_key() == 3; }

  platform::Console console;
  platform::ScriptedKeyboard keyboard;
  platform::FixedClock clock{platform::DateTime{1991, 12, 5, 4, 9, 7, 0}};
  EditContext context;
};

// The exit code with which `run` ends the program, or -1 when it returns.
template <typename Run>
int exit_code_of(Run run) {
  try {
    run();
  } catch (const platform::ProgramExit& e) {
    return e.code;
  }
  return -1;
}

// A scratch directory holding the shipped data files.
struct DataDirectory {
  DataDirectory() {
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(KORVEL_DATA_DIR) / "matlpars.dat", "matlpars.dat");
    fs::copy_file(fs::path(KORVEL_DATA_DIR) / "matlrefs.dat", "matlrefs.dat");
    parameters = read_file_bytes("matlpars.dat");
    references = read_file_bytes("matlrefs.dat");
  }
  // A material read from the files as a fast run reads it.
  material::MaterialDataSet read(const std::string& name) {
    platform::Console console;
    platform::ScriptedKeyboard keyboard("");
    platform::FixedClock clock;
    platform::Io io{console, keyboard, clock};
    material::MaterialDataSet data;
    material::Stash stash;
    material::read_material(io, material::DataFiles{"matlpars.dat", "matlrefs.dat"}, name,
                            stash, data.reference);
    material::load_parameters(data, stash);
    material::load_variables(data, stash, true);
    return data;
  }
  bool files_unchanged() const {
    return read_file_bytes("matlpars.dat") == parameters &&
           read_file_bytes("matlrefs.dat") == references &&
           !std::filesystem::exists("matlpars.BAK") && !std::filesystem::exists("matlrefs.BAK");
  }

  ScratchDirectory scratch;
  std::string parameters;  // the files as they were copied
  std::string references;
};

}  // namespace editing::testing_support
