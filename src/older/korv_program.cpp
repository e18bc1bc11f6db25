/*
 * Runs korv. It reads the long options and then the slash options, and starts graphics once only
 * to learn whether the display is monochrome. It then opens the diagnostic file and repeats passes
 * until a quit key. Each pass reads or picks a material, loads it, and lets the user edit it
 * unless the run is fast. It then checks the data with its listing, prints it if asked, and draws
 * the map, after which the diagnostic file is reopened for the next pass. run_korv gives the
 * shared prompts a keyboard that turns Escape into control-C, while the map reads the raw
 * keyboard; each caught exception becomes the returned exit code.
 */
#include "older/korv_program.h"

#include <cerrno>
#include <new>

#include "console/date_stamp.h"
#include "console/frame.h"
#include "console/text.h"
#include "control/exit_codes.h"
#include "control/file_tests.h"
#include "control/main_loop.h"
#include "control/material_loading.h"
#include "control/menus.h"
#include "control/plot_files.h"
#include "control/prompt_keys.h"
#include "control/run_error.h"
#include "control/screen_layout.h"
#include "control/startup.h"
#include "console/pascal_format.h"
#include "map/column_scan.h"
#include "map/plot.h"
#include "material/listing.h"
#include "material/ranges.h"
#include "material/stash.h"
#include "older/escape_keyboard.h"
#include "older/korv_data.h"
#include "older/korv_options.h"
#include "older/korv_screens.h"
#include "older/korv_tables.h"
#include "physics/prepare.h"
#include "physics/trace.h"
#include "platform/process.h"

namespace older {
namespace {

using control::RunOptions;

// Opened relative to the current directory.
constexpr const char* kParameterFile = "matlpars.dat";
// 20000 ms, a 20-second pause before the map is closed.
constexpr int kDemoPauseMs = 20000;
// Minutes per squared step count, for the run-time estimate.
constexpr double kMinutesPerStepSquared = 0.0002;
// The monochrome graphics drivers.
constexpr int kEga64Monochrome = 5;
// Compared with the driver that detection reports, to set program.monochrome.
constexpr int kHerculesMonochrome = 7;
// korv writes into the diagnostic file whatever the build.
constexpr control::BuildConfig kKorvBuild{true, ""};

// Accepts the letter in either case: 'r' is 'R' plus the distance from 'A' to 'a'.
bool is_choice(char key, char upper) { return key == upper || key == upper + ('a' - 'A'); }

// Graphics started to learn the mode; "Graphics init error: " and exit
// code 6 when they cannot be.
map::Plot start_korv_graphics(KorvProgram& program) {
  platform::Graphics& graphics = *program.graphics;
  const RunOptions& options = program.options;
  // An Olivetti plot wins over CGA; with neither, the driver is detected.
  if (options.olivetti_plot)
    graphics.init(platform::driver_att400, platform::mode_att400_hi);
  else if (options.cga_plot)
    graphics.init(platform::driver_cga, platform::mode_cga_hi);
  else
    graphics.init(platform::driver_detect, 0);
  const int code = graphics.result();
  // On failure, graphics are closed before the message so the text reaches the text screen.
  if (code != platform::graphics_ok) {
    graphics.close();
    program.io.console.writeln(kGraphicsInitError + platform::graphics_result_message(code));
    control::exit_with_code(control::exit_input_failed);
  }
  return map::plot_of(graphics);
}

void open_diagnostic_file(KorvProgram& program) {
  control::start_diagnostic_file(program.io.console, program.diagnostic_file);
  // The first line is the material name, or blank when none was given, followed by a blank line.
  program.diagnostic_file.write_line(program.options.name_given ? program.options.material_name : "");
  program.diagnostic_file.write_line();
}

void load_material(KorvProgram& program, bool fast_run) {
  load_korv_parameters(program);
  load_korv_variables(program, fast_run);
}

// A line kept for the terminal's ordinary screen and written now.
void note_for_the_end(KorvProgram& program, const std::string& line) {
  // Without a closing-notes list the line is only written to the screen.
  if (program.closing_notes) program.closing_notes->push_back(line);
  program.io.console.writeln(line);
}

// The data check, its reports on the printer or at the end of the listing
// file; the listing file is written whole once the check has added to it.
void check_data(KorvProgram& program) {
  RunOptions& options = program.options;
  CheckReports reports;
  std::vector<std::string> file_lines;
  // The printer gets the check's reports only when the listing goes to the printer.
  if (options.print_listing && !options.file_listing) reports.printer = program.printer.get();
  if (options.file_listing) {
    // The listing is built before the check, so the check's messages land after it.
    const console::DateStamp stamp = console::make_date_stamp(program.io.clock);
    file_lines = korv_listing_lines(program.material, options.material_name, stamp.time_text);
    reports.file_lines = &file_lines;
  }
  // grain_size_read lets an over-limit grain size be reported as read, not as the limit.
  if (check_korv_data(program.io, program.material, options.material_name, reports,
                      program.grain_size_read))
    options.data_check_warning = true;
  // Written only after the check, so the file holds the listing and the messages together.
  if (options.file_listing)
    control::write_listing_file(program.io.console, control::listing_text(file_lines), options.listing_file_name);
}

// The run-time estimate and the re-edit question; true to edit again.
bool re_edit_wanted(KorvProgram& program) {
  platform::Console& console = program.io.console;
  // The estimate is 0.0002·n² minutes; for example, n = 100 steps gives 2.00.
  const double n = program.material.variables[material::v_kor_stn];
  console.writeln();
  console.writeln();
  console.writeln("    THE RUN-TIME PER MAP IS ROUGHLY =  " +
                  console::format_fixed(kMinutesPerStepSquared * n * n, 5, 2) + "  MINUTES");
  return ask_yes_no(program.io, "          RE-EDIT  FILES  BEFORE  PROCEEDING ?   (Y/N) ");
}

// loaded outlives the re-edit loop, so only the first pass for a material loads data from the
// stash.
void edit_pass(KorvProgram& program, bool& loaded) {
  // A data set created from the menu has been entered already; after that,
  // and for the same material, the pages show the data set in memory.
  if (is_choice(program.menu_choice, 'R') && !loaded) {
    console::draw_screen_frame(program.io.console);
    load_korv_parameters(program);
    edit_korv_parameters(program);
    load_korv_variables(program, false);
    edit_korv_variables(program);
    loaded = true;
    return;
  }
  // A data set created from the menu has been entered already, so the first pass edits nothing.
  if (is_choice(program.menu_choice, 'C') && !loaded) {
    loaded = true;
    return;
  }
  edit_korv_parameters(program);
  // Limited before the variable page, so the page shows working values.
  material::limit_variables(korv_tables(), program.material);
  edit_korv_variables(program);
}

void print_listing(KorvProgram& program) {
  platform::Printer& printer = *program.printer;
  const console::DateStamp stamp = console::make_date_stamp(program.io.clock);
  for (const std::string& line :
       korv_listing_lines(program.material, program.options.material_name, stamp.time_text))
    printer.write_line(line);
  // No printer type: no reset codes, only the form feed and the job's end.
  material::end_printer_listing(printer, 'O');
}

// The text window is reset to the whole screen before graphics start for this map.
void draw_korv_map(KorvProgram& program) {
  RunOptions& options = program.options;
  platform::Console& console = program.io.console;
  console.window(1, 1, platform::Console::kWidth, platform::Console::kHeight);
  console.text_background(platform::blue);
  console.clrscr();
  console.text_color(platform::yellow);

  map::Plot plot = start_korv_graphics(program);
  // With the strain-rate map turned off, no map is drawn, but the pause, key wait and close-down
  // still happen.
  if (options.strain_rate_map) {
    physics::MapConstants physics = physics::prepare_material(program.material, kKorvPhysics);
    physics::write_reference_stress(program.diagnostic_file, physics);
    map::ColumnScanOptions scan;
    scan.fast_run = options.fast_run;
    scan.material_name = options.material_name;
    // Metres times 1e6 gives micrometres; for example, 1e-4 m is shown as 100.0 um.
    scan.grain_size_text =
        "d = " + console::format_fixed(program.material.variables[material::v_kor_gsz] * 1e6, 4, 1) +
        " um";
    scan.labels = &kKorvLabels;
    // The map reads Escape as itself: it stops the drawing.
    map::run_column_scan_map(program.material, physics, scan,
                             map::MapRunIo{plot, program.raw_keyboard(), program.io.clock,
                                           &program.diagnostic_file});
    program.diagnostic_file.flush();
    control::save_plot_files(console, *program.graphics, program.plot_files, options.material_name);
  }
  // In a fast run there is no key wait; only a demo pause holds the map.
  if (options.demo_pause) program.io.clock.pause(kDemoPauseMs);
  if (!options.fast_run) control::read_key_press(program.io);

  // Graphics and the diagnostic file are closed before the file is reopened below.
  control::close_down(console, *program.graphics, program.diagnostic_file);
  // Plot files were asked for but no map was drawn, so the user is told at the end.
  if (!options.strain_rate_map && !program.plot_files.empty())
    note_for_the_end(program, control::no_map_drawn_line(control::kPlotKind));
  // The next pass writes on in the same file.
  if (!control::open_diagnostic_file(program.diagnostic_file, true))
    throw platform::RuntimeError{platform::error_number_for_errno(errno, true)};
}

// One pass; returns the key that decides whether to quit (Q in a fast run).
int run_pass(KorvProgram& program) {
  RunOptions& options = program.options;
  // A name from the command line is used on the first pass only; it is cleared below.
  if (options.name_given) {
    // Cut to kMaxNameLength characters and upper-cased before the stash lookup.
    if (options.material_name.size() > control::kMaxNameLength)
      options.material_name.resize(control::kMaxNameLength);
    console::upper_case(options.material_name);
    // Treated as if R had been chosen from the menu.
    program.menu_choice = 'R';
    console::draw_screen_frame(program.io.console);
    read_korv_material(program.io, program.parameter_file, options.material_name, program.stash);
    options.name_given = false;
  } else {
    korv_material_menu(program);
    if (is_choice(program.menu_choice, 'R'))
      read_korv_material(program.io, program.parameter_file, options.material_name, program.stash);
  }

  if (options.fast_run) {
    // A created data set is already in memory, so nothing is loaded.
    if (!is_choice(program.menu_choice, 'C')) load_material(program, true);
    check_data(program);
  } else {
    bool loaded = false;
    do {
      edit_pass(program, loaded);
      // Asked on every edit round, replacing whatever /w set.
      options.print_listing =
          ask_yes_no(program.io, "                HARDCOPY TO PRINTER ?  (Y/N)  ");
      check_data(program);
    } while (re_edit_wanted(program));
  }
  // Printed once, after the last edit round.
  if (options.print_listing) print_listing(program);

  draw_korv_map(program);

  // A fast run always ends after one pass.
  if (options.fast_run) return 'Q';
  control::quit_box(program.io.console);
  // The loop below ends on control-C (Escape here), Q or q; any other key starts a new pass.
  return control::read_key_press(program.io).code;
}

[[noreturn]] void main_routine(KorvProgram& program) {
  control::parse_long_options(program.io.console, korv_long_option_texts(), program.arguments,
                              program.plot_files);
  // Set before graphics start, so that lines are recorded only when a plot file needs them.
  program.graphics->set_record_lines(control::plot_files_need_lines(program.plot_files));
  // The slash options are read after the long options; parse_korv_command_line skips "--"
  // arguments.
  parse_korv_command_line(program.io.console, program.arguments, program.options);
  // Started only to learn the driver, then closed at once.
  const map::Plot plot = start_korv_graphics(program);
  program.monochrome = plot.driver == kEga64Monochrome || plot.driver == kHerculesMonochrome;
  program.graphics->close();
  open_diagnostic_file(program);
  // The title screen appears only in an interactive run without a name given.
  if (!program.options.name_given && !program.options.fast_run) show_korv_title_screen(program);

  int key;
  do {
    key = run_pass(program);
  } while (key != kControlC && key != 'Q' && key != 'q');

  // Escape reaches the quit box as control-C.
  control::end_main_loop(program.io.console, key, program.options.data_check_warning);
}

}  // namespace

void load_korv_parameters(KorvProgram& program) {
  control::load_parameters_or_say_why(program.io.console, korv_tables(), program.material,
                                      program.stash, kKorvName, program.options.material_name,
                                      program.parameter_file);
}

void load_korv_variables(KorvProgram& program, bool fast_run) {
  material::MaterialDataSet& data = program.material;
  material::load_variables(korv_tables(), data, program.stash, true);
  // The grain size is taken before limiting. It is kept only when above grain_high, and the reset
  // stops an earlier material's value from being reused.
  const double grain_size = data.variables[material::v_kor_gsz];
  program.grain_size_read.reset();
  if (grain_size > korv_tables().limits.grain_high) program.grain_size_read = grain_size;
  // A fast run is not limited here; check_korv_data limits the variables during the check.
  if (!fast_run) material::limit_variables(korv_tables(), data);
}

// io holds the Escape-translating keyboard; raw_keys keeps the unwrapped one for the map.
KorvProgram::KorvProgram(platform::Io io, platform::Keyboard& raw_keys,
                         std::vector<std::string> arguments)
    : io(io),
      raw_keys(&raw_keys),
      arguments(std::move(arguments)),
      parameter_file(kParameterFile),
      printer(std::make_unique<platform::SystemPrinter>()) {
  // Zeros until a material is read.
  material.parameters.fill(0);
  material.variables.fill(0);
}

int run_korv(platform::Io io, platform::Graphics& graphics, const std::vector<std::string>& args,
             std::vector<std::string>& closing_notes) {
  // keys wraps io.keyboard and must outlive program, which refers to it.
  EscapeQuitsKeyboard keys(io.keyboard);
  KorvProgram program(platform::Io{io.console, keys, io.clock}, io.keyboard, args);
  program.graphics = &graphics;
  program.closing_notes = &closing_notes;
  const std::string name = kKorvName;
  // main_routine never returns normally, so every result comes from one of these handlers.
  try {
    main_routine(program);
  } catch (const platform::ProgramExit& end) {
    // An ordinary end: close graphics and the diagnostic file, then return the requested code.
    control::close_down(program.io.console, graphics, program.diagnostic_file);
    return end.code;
  } catch (const platform::RuntimeError& error) {
    // A runtime error goes through exit_handler, and its number becomes the exit code.
    control::exit_handler(program.io.console, graphics, name, kKorvBuild, program.diagnostic_file,
                          error.number);
    return error.number;
  } catch (const std::bad_alloc&) {
    // Out-of-memory is reported as error_heap_overflow.
    control::exit_handler(program.io.console, graphics, name, kKorvBuild, program.diagnostic_file,
                          platform::error_heap_overflow);
    return platform::error_heap_overflow;
  }
}

}  // namespace older
