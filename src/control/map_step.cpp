#include "control/map_step.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "console/date_stamp.h"
#include "console/text.h"
#include "control/exit_codes.h"
#include "control/file_tests.h"
#include "control/long_options.h"
#include "control/plot_files.h"
#include "control/prompt_keys.h"
#include "control/run_error.h"
#include "control/screen_layout.h"
#include "control/startup.h"
#include "figure/figure_files.h"
#include "map/map_csv.h"
#include "map/map_figure.h"
#include "map/grid.h"
#include "map/map_run.h"
#include "map/point_marks.h"
#include "map/rate_grid.h"
#include "map/rate_map.h"
#include "map/plot.h"
#include "material/cutoff_report.h"
#include "material/data_check.h"
#include "material/listing.h"
#include "physics/prepare.h"
#include "physics/trace.h"
#include "platform/process.h"
#include "platform/suite.h"
#include "points/predictions.h"

namespace control {
namespace {

constexpr int kDemoPauseMs = 20000;

material::ListingHeader listing_header(Program& program) {
  const console::DateStamp stamp = console::make_date_stamp(program.io.clock);
  return {kProgramName, kVersion,      kBuildDate,      program.build.compile_options,
          kNotice,      stamp.day_name, stamp.date_text, stamp.time_text};
}

void show_progress(platform::Console& console, const char* text) {
  console.gotoxy(1, kPromptRow);
  console.write(text);
}

// The data check's messages in report mode, on the printer and into the
// listing file's lines, as each is asked for. Returns whether a parameter
// was out of range.
bool report_data_check(Program& program, std::vector<std::string>* file_lines) {
  platform::Printer* printer = program.options.print_listing ? program.printer.get() : nullptr;
  bool warning = false;
  for (const material::OutOfRange& finding : material::find_values_out_of_range(program.material)) {
    warning = warning || finding.parameter;
    for (const std::string& line : material::report_message(finding)) {
      if (printer) printer->write_line(line);
      if (file_lines) file_lines->push_back(line);
    }
  }
  return warning;
}

// The input-data listing on the printer and into the listing file, each
// followed by its cutoff report, then the data check into both. The file's
// text is written in one piece, so that a pipe's reader gets it whole.
void write_listings(Program& program, const material::LowTemperatureCutoff& cutoff) {
  RunOptions& options = program.options;
  platform::Console& console = program.io.console;
  const std::string& name = options.material_name;
  platform::Printer& printer = *program.printer;

  if (options.print_listing) {
    show_progress(console, "          PRINTING OUTPUT NOW                          ");
    material::start_printer_listing(printer, options.printer_type);
    material::write_input_listing(printer, listing_header(program), program.material, name,
                                  listing_marks(program.set_values));
    if (cutoff.steps > 0) material::report_low_temperature_cutoff(printer, name, cutoff);
  }
  std::vector<std::string> file_lines;
  if (options.file_listing) {
    show_progress(console, "          WRITING FILE LISTING NOW                     ");
    file_lines = material::input_listing_lines(listing_header(program), program.material, name,
                                               listing_marks(program.set_values));
    if (cutoff.steps > 0) {
      const std::vector<std::string> report =
          material::cutoff_report_lines(material::CutoffDestination::listing_file, name, cutoff);
      file_lines.insert(file_lines.end(), report.begin(), report.end());
    }
  }
  if (options.file_listing || options.print_listing) {
    if (report_data_check(program, options.file_listing ? &file_lines : nullptr))
      options.data_check_warning = true;
    if (options.print_listing) material::end_printer_listing(printer, options.printer_type);
  }
  if (options.file_listing) {
    save_listing_file(console, listing_text(file_lines), options.listing_file_name, *program.standard_output);
  }
}

// The measured points of the material's map (--points=), each with what
// the data set predicts there, and their places on the map.
struct MapPoints {
  std::vector<points::MeasuredPoint> points;
  std::vector<points::Prediction> predictions;
  map::PointAxes axes;
  std::vector<map::MapPoint> marks;       // those inside the axes
  std::vector<std::string> not_drawn;     // why the others are not drawn
};

MapPoints predict_points(const Program& program, const physics::MapConstants& physics) {
  MapPoints out;
  if (!program.points) return out;
  const material::MaterialDataSet& data = program.material;
  // Rates below the map's floor are its elastic field.
  const double floor = program.rate_map ? map::make_rate_grid(data).rate_floor : map::make_grid(data).rate_floor;
  out.points = points::points_of(*program.points, program.options.material_name);
  for (const points::MeasuredPoint& p : out.points) out.predictions.push_back(points::predict(p, data, physics, floor));
  out.axes = points::point_axes(data, program.rate_map);
  out.marks = points::place_points(out.points, out.predictions, program.rate_map, out.axes, program.point_labels_given,
                                   program.points->name, out.not_drawn);
  return out;
}

// The report of the points into the --points-report= files, and the
// summary for the end of the run.
void report_points(Program& program, const MapPoints& measured) {
  if (!program.points) return;
  const std::string& name = program.options.material_name;
  refuse_protected_files(program.io.console, program.point_reports, kReportKind, name);
  save_text_files(program.io.console, kReportKind,
                  points::report_csv(*program.points, measured.points, measured.predictions), program.point_reports,
                  name, *program.standard_output);
  for (const std::string& line : measured.not_drawn) note_for_the_end(program, line, true);
  for (const std::string& line : points::summary_lines(name, program.points->name, measured.points, measured.predictions))
    note_for_the_end(program, line, true);
}

// An axis that no map can mean ends the run before the map is drawn, with
// the exit code of a command-line error whether the value came with --set
// or from the data file (the line says which).
void refuse_unmappable_axes(Program& program) {
  const std::optional<map::AxisRefusal> refusal = map::refused_axis(program.material, program.rate_map);
  if (!refusal) return;
  const bool set = std::any_of(program.set_values.begin(), program.set_values.end(),
                               [&](const SetValue& v) { return v.variable && v.key == refusal->key; });
  char value[32];
  std::snprintf(value, sizeof value, "%g", refusal->value);
  const std::string line = refusal->key + " = " + value + (set ? " (--set)" : "") + ": " + refusal->why +
                           "; no map is drawn";
  for (const std::string& part : console::wrap_words(line, platform::Console::kWidth - 1))
    program.io.console.writeln(part);
  platform::copy_to_standard_error(line);
  exit_with_code(exit_command_line_error);
}

// The figure of the map in the --figure= files: computed apart from the map
// on the screen, so a map that Esc ended early still gets the whole figure.
// A data set without a positive modulus and melting point has no figure.
void save_figures(Program& program, const physics::MapConstants& physics, const MapPoints& measured) {
  if (program.figure_files.empty()) return;
  if (const std::string why = figure::figure_refusal(physics); !why.empty())
    refuse_figure_files(program.io.console, program.figure_files, program.options.material_name, why);
  const figure::MapKind kind = program.rate_map ? figure::MapKind::rate : figure::MapKind::stress;
  const std::string& name = program.options.material_name;
  const figure::FigureMaker figure(program.material, physics, kind, name, program.figure_options,
                                   platform::suite_version_line(korvel_long_option_texts(program.build).program),
                                   measured.marks, program.point_labels_given);
  save_figure_files(program.io.console, figure, program.figure_files, name);
}

// The graphics screen with the map on it, kept in the --plot=, --data= and
// --figure= files and held for the user.
void show_map(Program& program, physics::MapConstants& physics, const MapPoints& measured) {
  const RunOptions& options = program.options;
  platform::Console& console = program.io.console;
  map::Plot plot = map::init_graphics(*program.graphics, console, options.olivetti_plot,
                                      options.cga_plot);
  if (!options.strain_rate_map) return;

  map::MapRunOptions run_options;
  run_options.fast_run = options.fast_run;
  run_options.contours = map::contour_method_for(program.build.diagnostic);
  run_options.material_name = options.material_name;
  platform::TextWriter* trace = program.build.diagnostic ? &program.diagnostic_file : nullptr;
  const map::MapRunIo io{plot, program.io.keyboard, program.io.clock, trace};
  std::string numbers;
  if (program.rate_map) {
    map::RateMapResult result =
        map::run_rate_map(program.material, physics, run_options, io, !program.data_files.empty());
    if (!program.data_files.empty()) numbers = map::rate_map_csv(result.field, physics);
  } else {
    map::MapRunResult result = map::run_map(program.material, physics, run_options, io);
    if (!program.data_files.empty())
      numbers = map::stress_map_csv(map::make_grid(program.material), physics, result.columns);
  }
  if (!measured.marks.empty()) map::draw_point_marks(plot, measured.axes, measured.marks);
  refuse_protected_map_files(program, options.material_name);
  save_plot_files(console, *program.graphics, program.plot_files, options.material_name);
  save_data_files(console, numbers, program.data_files, options.material_name, *program.standard_output);
  save_figures(program, physics, measured);

  if (options.demo_pause) program.io.clock.pause(kDemoPauseMs);
  if (!options.fast_run) read_key_press(program.io);
}

// With /s- no map is drawn, and none of the files kept from it is written.
void note_files_not_written(Program& program) {
  if (!program.plot_files.empty()) note_for_the_end(program, no_map_drawn_line(kPlotKind), true);
  if (!program.figure_files.empty()) note_for_the_end(program, no_map_drawn_line(kFigureKind), true);
}

}  // namespace

void refuse_protected_map_files(Program& program, const std::optional<std::string>& material_name) {
  platform::Console& console = program.io.console;
  refuse_protected_files(console, program.plot_files, kPlotKind, material_name);
  refuse_protected_files(console, program.data_files, kDataKind, material_name);
  refuse_protected_files(console, program.figure_files, kFigureKind, material_name);
  refuse_protected_files(console, program.point_reports, kReportKind, material_name);
}

void draw_map(Program& program) {
  platform::Console& console = program.io.console;
  const std::string& name = program.options.material_name;

  physics::MapConstants map = physics::prepare_material(program.material);
  const material::LowTemperatureCutoff cutoff{map.bad_steps, map.cutoff, map.cutoff_kelvin};
  if (program.build.diagnostic) {
    physics::write_map_constants(program.diagnostic_file, map);
    if (cutoff.steps > 0) material::report_low_temperature_cutoff(program.diagnostic_file, name, cutoff);
  }

  write_listings(program, cutoff);

  console.gotoxy(1, kPromptRow);
  console.write(std::string(55, ' '));
  console.window(1, 1, platform::Console::kWidth, platform::Console::kHeight);
  refuse_unmappable_axes(program);
  console.text_background(platform::blue);
  console.clrscr();
  console.text_color(platform::yellow);

  const MapPoints measured = predict_points(program, map);
  show_map(program, map, measured);

  // Back to the text screen; the trace goes on in the same file.
  close_down(console, *program.graphics, program.diagnostic_file);
  if (!program.options.strain_rate_map) note_files_not_written(program);
  report_points(program, measured);
  if (program.build.diagnostic && !open_diagnostic_file(program.diagnostic_file, true))
    throw platform::RuntimeError{platform::error_number_for_errno(errno, true)};
}

}  // namespace control
