// The records of one run of the map program, owned by main.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/options.h"
#include "control/set_values.h"
#include "control/standard_output.h"
#include "control/version.h"
#include "editing/edit_screens.h"
#include "figure/figure_options.h"
#include "material/catalogue.h"
#include "material/data_files.h"
#include "material/data_set.h"
#include "material/stash.h"
#include "platform/files.h"
#include "platform/io.h"
#include "platform/printer.h"
#include "points/points_file.h"

namespace control {

struct Program {
  Program(platform::Io io, const BuildConfig& build, std::vector<std::string> arguments);

  platform::Io io;
  BuildConfig build;
  RunOptions options;
  material::MaterialDataSet material;
  platform::TextWriter diagnostic_file;  // open in the diagnostic build
  std::vector<std::string> arguments;    // the command line after the program name

  // The two material data files, "matlpars.dat" and "matlrefs.dat".
  material::DataFiles files;
  material::MaterialCatalogue catalogue;
  material::Stash stash;  // the data lines of the material last read
  // The printer channel, bound once at start; tests may put in their own.
  std::unique_ptr<platform::Printer> printer;
  // The graphics screen of the map; set by run_korvel.
  platform::Graphics* graphics = nullptr;
  // The files each finished map is kept in (--plot=), "{name}" standing for
  // the material's name.
  std::vector<std::string> plot_files;
  // The files the numbers of each finished map go into (--data=), and
  // whether the maps are strain-rate/stress maps (--rate-map).
  std::vector<std::string> data_files;
  bool rate_map = false;
  // The files each finished map is drawn into as a figure (--figure=),
  // "{name}" as above, and their page and resolution.
  std::vector<std::string> figure_files;
  figure::FigureOptions figure_options;
  // Measured points drawn on each map and predicted from its data set
  // (--points=), the files of their report (--points-report=), and whether
  // the figure labels them with the file's label column.
  std::optional<points::PointsFile> points;
  std::vector<std::string> point_reports;
  bool point_labels_given = false;
  // The values given for this run alone (--set), put into the data set each
  // time a material is read from the data file.
  std::vector<SetValue> set_values;
  // Every material of the data file in turn, one fast run each (--all).
  bool all_materials = false;
  // The material menu's choice as typed (C, R or S in either case); R when
  // the material came from the command line, S once a created data set has
  // been entered.
  char menu_choice = 0;
  // Lines for the ordinary screen of a terminal once the program has ended:
  // what the alternate screen showed only for a moment (the data check of a
  // fast run, a plot or figure file not written).
  std::vector<std::string>* closing_notes = nullptr;  // the caller's, set by run_korvel
  // Where "-" as an output file goes (--data=-, /w:-): the caller's, set by
  // run_korvel.
  StandardOutput* standard_output = nullptr;
};

// A line for the user at the program's end: kept for the terminal's
// ordinary screen, and with `write_now` written on the console as well.
void note_for_the_end(Program& program, const std::string& line, bool write_now);

// What the edit and entry screens need to know of the run.
editing::EditContext edit_context(Program& program);

// Runs the map program with the arguments that follow the program's name,
// from start-up to its end; returns the exit code. `closing_notes` gets the
// lines to show on a terminal's ordinary screen after the end;
// `standard_output` takes what is written to "-".
int run_korvel(platform::Io io, platform::Graphics& graphics, const BuildConfig& build,
               const std::vector<std::string>& args, std::vector<std::string>& closing_notes,
               StandardOutput& standard_output);

}  // namespace control
