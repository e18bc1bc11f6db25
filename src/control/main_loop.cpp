#include "control/main_loop.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "console/frame.h"
#include "console/pascal_format.h"
#include "console/text.h"
#include "control/exit_codes.h"
#include "control/help_screens.h"
#include "control/long_options.h"
#include "control/map_step.h"
#include "control/material_loading.h"
#include "control/menus.h"
#include "control/plot_files.h"
#include "control/prompt_keys.h"
#include "control/screen_layout.h"
#include "material/catalogue.h"
#include "material/data_check.h"
#include "material/ranges.h"
#include "platform/process.h"

namespace control {
namespace {

constexpr int kStartPauseMs = 1500;
// Seconds per grid point of a map, for the run-time estimate: what the map
// benchmark measures on a two-core machine of 2026 for a 299-step COPPER
// map, computed and drawn (9 ms for the release build, 70 ms for the
// diagnostic build, which scans every point and writes the trace). The
// figure of the program's first machine, 0.0233 s, made a map of a few
// milliseconds "ROUGHLY 37.28 seconds".
constexpr double kReleaseSecondsPerPoint = 1.0e-7;
constexpr double kDiagnosticSecondsPerPoint = 8.0e-7;

bool is_choice(char key, char upper) { return key == upper || key == upper + ('a' - 'A'); }

void read_current_material(Program& program) {
  material::read_material(program.io, program.files, program.options.material_name, program.stash,
                          program.material.reference);
}

// The --set variables put into the material just loaded, with a line on
// standard error for each that the map's working limits will change (on
// the screen too in a fast run; an interactive pass shows the limited
// value on its variable page).
void apply_set_variables_told(Program& program) {
  apply_set_variables(program.set_values, program.material);
  for (const std::string& line :
       limited_set_values(program.set_values, program.material, program.options.material_name)) {
    note_for_the_end(program, line, program.options.fast_run);
    platform::copy_to_standard_error(line);
  }
}

void check_on_screen(Program& program) {
  if (!material::check_input_data_on_screen(program.io, kProgramName, program.material,
                                            program.options.material_name, program.options.fast_run))
    return;
  program.options.data_check_warning = true;
  if (!program.options.fast_run) return;
  // A fast run on a terminal shows the messages only for a moment: they
  // are repeated once it has ended, with the reason for exit code 2.
  material::MaterialDataSet copy = program.material;
  note_for_the_end(program, "The data check of " + program.options.material_name +
                                " found values outside their expected ranges (exit code 2):", false);
  for (const material::OutOfRange& finding : material::find_values_out_of_range(copy))
    for (const std::string& line : material::screen_message(finding)) note_for_the_end(program, line, false);
}

// The edit pages of the pass. A material just read is loaded from its data
// lines first; `reloaded` tells whether that has been done in this pass.
void edit_pages(Program& program, bool& reloaded) {
  platform::Console& console = program.io.console;
  editing::EditContext context = edit_context(program);
  const char choice = program.menu_choice;
  if (is_choice(choice, 'C')) {
    // The new data set has just been entered; re-editing uses the edit pages.
    program.menu_choice = 'S';
    return;
  }
  if (is_choice(choice, 'S')) program.options.print_listing = false;
  console::draw_screen_frame(console);
  if (is_choice(choice, 'R') && !reloaded) {
    load_material_parameters(program);
    apply_set_parameters(program.set_values, program.material);
    editing::edit_parameters(context, program.material);
    material::load_variables(program.material, program.stash, false);
    apply_set_variables_told(program);
    editing::edit_variables(context, program.material);
    reloaded = true;
  } else {
    // Same material, or the re-edit of one read in this pass: the data set
    // in memory, with the changes made to it so far.
    editing::edit_parameters(context, program.material);
    material::limit_variables(program.material);
    editing::edit_variables(context, program.material);
  }
  editing::edit_references(context, program.material);
  blank_row(console, kPromptRow, platform::blue);
}

// The run-time estimate and the question whether to edit again; true for
// yes. Control-C ends the program with exit code 0.
bool re_edit_wanted(Program& program) {
  platform::Console& console = program.io.console;
  const double n = std::round(program.material.variables[material::v_kor_stn]);
  const double seconds_per_point =
      program.build.diagnostic ? kDiagnosticSecondsPerPoint : kReleaseSecondsPerPoint;
  console.writeln();
  console.writeln();
  console.gotoxy(1, 21);
  console.writeln("    The RUN-TIME for this map is ROUGHLY  " +
                  console::format_fixed(n * n * seconds_per_point, 5, 2) + "  seconds");

  const char key = ask_on_prompt_row(
      program.io, "          RE-EDIT  FILES  BEFORE  PROCEEDING ?   (Y/N) ", "YNyn");
  return key == 'Y' || key == 'y';
}

// Choosing the material: the one named on the command line when the
// catalogue has it, else the material menu.
void choose_material(Program& program) {
  RunOptions& options = program.options;
  // The check of a given name and the reading of its material follow one
  // another without a key between them: one read of the parameter file
  // serves both.
  std::optional<std::string> parameter_bytes;
  if (options.name_given) {
    program.io.console.writeln("Checking material name given...");
    console::upper_case(options.material_name);
    parameter_bytes = material::read_data_file(program.files.parameters);
    material::confirm_given_material(parameter_bytes, program.catalogue, options.material_name,
                                     options.name_given);
  }
  if (options.name_given) {
    program.menu_choice = 'R';
    console::draw_screen_frame(program.io.console);
    material::read_material(program.io, program.files, options.material_name, program.stash,
                            program.material.reference, parameter_bytes);
    options.name_given = false;
  } else {
    material_menu(program);
    if (is_choice(program.menu_choice, 'R')) read_current_material(program);
  }
}

// One pass: a material chosen, edited and checked, and its map drawn.
// Returns the key that decides whether to quit: Q in a fast run.
int run_pass(Program& program) {
  RunOptions& options = program.options;
  choose_material(program);
  if (program.build.diagnostic) {
    program.diagnostic_file.write_line(options.material_name);
    program.diagnostic_file.write_line();
  }

  if (options.fast_run) {
    // A data set created in this pass is complete in memory already.
    if (!is_choice(program.menu_choice, 'C')) {
      load_material_parameters(program);
      material::load_variables(program.material, program.stash, true);
      apply_set_parameters(program.set_values, program.material);
      apply_set_variables_told(program);
    }
    check_on_screen(program);
  } else {
    bool reloaded = false;
    do {
      edit_pages(program, reloaded);
      if (!options.print_listing) printout_menu(program);
      check_on_screen(program);
    } while (re_edit_wanted(program));
  }

  draw_map(program);

  if (options.fast_run) return 'Q';
  quit_box(program.io.console);
  program.io.console.text_color(platform::yellow);
  return read_key_press(program.io).code;
}


// --all: every material of the data file in turn.

// What an exit code means in the table at the end of a run of every material
// (`map_drawn` false for /s-, which draws none).
std::string code_meaning(int code, bool map_drawn) {
  const char* done = map_drawn ? "map drawn" : "listed, no map (/s-)";
  switch (code) {
    case exit_ok: return done;
    case exit_data_check_warning: return done + std::string("; the data check warned");
    case exit_output_failed: return "a file not written";
    case exit_input_failed: return "graphics or input failed";
    case exit_command_line_error: return "no parameter lines";
    default: return "run-time error";
  }
}

bool has_name(const std::string& pattern) { return pattern.find("{name}") != std::string::npos; }

[[noreturn]] void refuse_batch(Program& program, const std::string& why) {
  program.io.console.writeln("--all: " + why);
  exit_with_code(exit_command_line_error);
}

// The file of a /w: on the command line, empty without one (the last one
// counts, as the command line's reading takes it).
std::string listing_option(const std::vector<std::string>& args) {
  std::string file;
  for (const std::string& arg : args)
    if (arg.size() > 3 && (arg[0] == '/' || arg[0] == '-') && (arg[1] == 'w' || arg[1] == 'W') && arg[2] == ':')
      file = arg.substr(3);
  return file;
}

// Each material's files must have names of their own: checked before the
// command line's reading makes a trial of the listing file.
void check_batch_files(Program& program) {
  const std::pair<const std::vector<std::string>*, const char*> kinds[] = {
      {&program.plot_files, "--plot="},
      {&program.data_files, "--data="},
      {&program.figure_files, "--figure="},
      {&program.point_reports, "--points-report="}};
  for (const auto& [patterns, option] : kinds)
    for (const std::string& pattern : *patterns)
      if (!has_name(pattern))
        refuse_batch(program, std::string(option) + pattern + " needs {name}: the maps' files would overwrite each other");
  const std::string listing = listing_option(program.arguments);
  if (!listing.empty() && !has_name(listing))
    refuse_batch(program, "/w:" + listing + " needs {name}: the listings would overwrite each other");
}

// One material of the batch, in a fast run; its exit code.
int run_batch_material(Program& program, const std::string& name) {
  RunOptions& options = program.options;
  options.material_name = name;
  options.data_check_warning = false;
  program.menu_choice = 'R';
  try {
    console::draw_screen_frame(program.io.console);
    read_current_material(program);
    load_material_parameters(program);
    material::load_variables(program.material, program.stash, true);
    apply_set_parameters(program.set_values, program.material);
    apply_set_variables_told(program);
    check_on_screen(program);
    draw_map(program);
  } catch (const platform::ProgramExit& end) {
    return end.code;
  } catch (const platform::RuntimeError& error) {
    return error.number;
  }
  return options.data_check_warning ? exit_data_check_warning : exit_ok;
}

// The names of the files of a material's map and listing.
std::vector<std::string> material_files(const Program& program, const std::string& listing_pattern,
                                        const std::string& name) {
  std::vector<std::string> files;
  for (const std::vector<std::string>* patterns :
       {&program.plot_files, &program.data_files, &program.figure_files, &program.point_reports})
    for (const std::string& pattern : *patterns) files.push_back(plot_file_name(pattern, name));
  if (!listing_pattern.empty()) files.push_back(plot_file_name(listing_pattern, name));
  return files;
}

// Two materials whose names give one file name ("A/B" and "A_B", a slash
// becoming "_") would overwrite each other's files: refused before any map
// is drawn.
void refuse_shared_file_names(Program& program, const std::string& listing_pattern,
                              const std::vector<std::string>& names) {
  std::map<std::string, std::string> owner;  // file name -> material
  for (const std::string& name : names)
    for (const std::string& file : material_files(program, listing_pattern, name)) {
      const auto [at, fresh] = owner.emplace(file, name);
      if (!fresh && at->second != name)
        refuse_batch(program, console::to_pc_characters(at->second + " and " + name + " both write " + file +
                                                        "; rename one in the data file"));
    }
}

// When each file was last written, nothing for a file that is not there:
// taken before a material is drawn, so that the table lists only the files
// its run wrote, not those an earlier run left. Every file is written
// under a temporary name and renamed, so a file written has a new time.
using FileTimes = std::map<std::string, std::optional<std::filesystem::file_time_type>>;

FileTimes file_times(const std::vector<std::string>& files) {
  FileTimes times;
  for (const std::string& file : files) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    times[file] = error ? std::nullopt : std::optional(time);
  }
  return times;
}

// Whether `file` was written since `before`: a regular file made or
// renamed into place since, or a pipe or device that is there (written
// where it stands, its time tells nothing).
bool written_since(const std::string& file, const FileTimes& before) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return false;
  if (!std::filesystem::is_regular_file(file, error)) return true;
  const auto time = std::filesystem::last_write_time(file, error);
  const auto was = before.find(file);
  return !error && (was == before.end() || was->second != time);
}

// The lines of the table for a material, in UTF-8 as the data file and the
// file names hold them: its name, exit code and what the code means, then
// each file its run wrote on a line of its own.
std::vector<std::string> table_lines(const std::vector<std::string>& files, const FileTimes& before,
                                     const std::string& name, int code, size_t findings, bool map_drawn) {
  std::string meaning = code_meaning(code, map_drawn);
  if (code == exit_data_check_warning) meaning += " (" + std::to_string(findings) + " findings)";
  const size_t width = console::utf8_length(name);
  std::vector<std::string> lines = {name + std::string(width < 10 ? 10 - width : 1, ' ') +
                                    console::format_integer(code, 4) + "  " + meaning};
  for (const std::string& file : files)
    if (written_since(file, before)) lines.push_back("                " + file);
  return lines;
}

// A line of the table: on the screen in the PC characters it shows, after
// the end on a terminal as it is.
void note_table_line(Program& program, const std::string& line) {
  if (program.closing_notes) program.closing_notes->push_back(line);
  program.io.console.writeln(console::to_pc_characters(line));
}

// Every material in turn; a material that fails is recorded and the next
// one drawn. The table of materials at the end, and the worst exit code.
[[noreturn]] void run_batch(Program& program) {
  RunOptions& options = program.options;
  // The materials come from the data file, not the command line.
  if (options.name_given)
    refuse_batch(program, "draws every material of the data file; leave out the name " + options.material_name);
  options.fast_run = true;
  const std::string listing_pattern = options.file_listing ? options.listing_file_name : "";
  // The start's trial of the listing file made a file of the pattern itself.
  if (!listing_pattern.empty()) std::filesystem::remove(listing_pattern);
  // Every name whole, as a name given on the command line is taken: the
  // catalogue's are cut to 9 characters.
  const std::vector<std::string> names = material::materials_on_file(
      material::split_lines(material::read_data_file(program.files.parameters).value_or("")));
  refuse_shared_file_names(program, listing_pattern, names);
  std::vector<std::string> table = {"", "Material  Exit  Meaning, files written"};
  int worst = exit_ok;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    program.io.console.writeln(console::to_pc_characters(std::to_string(i + 1) + " of " +
                                                         std::to_string(names.size()) + ": " + name));
    if (!listing_pattern.empty()) options.listing_file_name = plot_file_name(listing_pattern, name);
    const std::vector<std::string> files = material_files(program, listing_pattern, name);
    const FileTimes before = file_times(files);
    const int code = run_batch_material(program, name);
    worst = std::max(worst, code);
    material::MaterialDataSet checked = program.material;
    const size_t findings = material::find_values_out_of_range(checked).size();
    for (const std::string& line : table_lines(files, before, name, code, findings, options.strain_rate_map))
      table.push_back(line);
  }
  for (const std::string& line : table) note_table_line(program, line);
  exit_with_code(worst);
}

// The measured points of --points=, read before anything is drawn: a file
// that cannot be read or holds a bad row ends the program (exit code 7)
// with a line that names the file, the line and the column.
void read_points_option(Program& program, const LongOptions& options) {
  program.point_reports = options.points_reports;
  program.point_labels_given = options.point_labels_given;
  std::string line;
  if (options.points_file.empty()) {
    if (program.point_reports.empty() && !options.point_labels_given) return;
    line = "--points-report= and --points-label= need --points=FILE";
  } else {
    std::string error;
    program.points = points::load_points(options.points_file, error);
    if (program.points) return;
    line = std::string(kProgramName) + ": " + error;
  }
  program.io.console.writeln(line);
  platform::copy_to_standard_error(line);
  exit_with_code(exit_command_line_error);
}

}  // namespace

void main_loop(Program& program) {
  LongOptions long_options;
  program.arguments = join_set_arguments(program.arguments);
  parse_long_options(program.io.console, program.build, program.arguments, long_options);
  program.set_values = long_options.set_values;
  program.all_materials = long_options.all;
  program.plot_files = long_options.plot_files;
  program.graphics->set_record_lines(plot_files_need_lines(program.plot_files));
  program.data_files = long_options.data_files;
  program.rate_map = long_options.rate_map;
  program.figure_files = long_options.figure_files;
  program.figure_options = long_options.figure;
  read_points_option(program, long_options);
  // The files named as they are, before the listing's trial writes one.
  refuse_protected_map_files(program, std::nullopt);
  if (program.all_materials) check_batch_files(program);
  parse_command_line(program.io, program.arguments, program.options);
  program.io.clock.pause(kStartPauseMs);
  program.stash.entries.clear();
  program.catalogue.catalogue_built = false;
  if (program.all_materials) run_batch(program);
  if (!program.options.name_given && !program.options.fast_run) show_title_screen(program);

  int key;
  do {
    key = run_pass(program);
  } while (key != kControlC && key != 'Q' && key != 'q');

  end_main_loop(program.io.console, key, program.options.data_check_warning);
}

void end_main_loop(platform::Console& console, int key, bool data_check_warning) {
  if (key != kControlC) {
    console.window(1, 1, platform::Console::kWidth, platform::Console::kHeight);
    console.text_background(platform::black);
    console.text_color(platform::white);
    console.clrscr();
  }
  exit_with_code(data_check_warning ? exit_data_check_warning : exit_ok);
}

}  // namespace control
