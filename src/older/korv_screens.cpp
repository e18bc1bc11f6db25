/*
 * Draws korv's text-mode screens and runs their keyboard loops over a KorvProgram. These are the
 * material menu, the line-number edit pages of the parameters and variables, and the TAB-driven
 * class chooser. On Create the menu takes a new name through the parameter and variable entry
 * screens; on Duplicate it reads a data set and saves it under a new name; on Read it only takes a
 * name. Every screen takes korv's tables from korv_tables(). Saving goes through an EditContext
 * built from the program's current material name and parameter file, so a context must be built
 * after any name change for saves to go under that name.
 */
#include "older/korv_screens.h"

#include <string>
#include <string_view>

#include "console/date_stamp.h"
#include "console/frame.h"
#include "control/name_prompts.h"
#include "control/prompt_keys.h"
#include "control/screen_layout.h"
#include "editing/data_lines.h"
#include "editing/edit_screens.h"
#include "editing/new_entry.h"
#include "editing/prompts.h"
#include "editing/rescale.h"
#include "material/catalogue.h"
#include "material/data_files.h"
#include "material/ranges.h"
#include "material/screen.h"
#include "material/tables.h"
#include "older/korv_data.h"
#include "older/korv_options.h"
#include "older/korv_tables.h"

namespace older {
namespace {

using platform::Console;

// The class line is row 4, which is parameter 0's row under the row offset below; the class name
// is written from column 43 of it.
constexpr int kClassRow = 4;
constexpr int kNameColumn = 43;
// Key codes compared with read_key's result in the class chooser: TAB steps the class, carriage
// return ends the choice.
constexpr int kTab = 9;
constexpr int kEnter = 13;

// Parameter i stands on row i + 4 under the class; variable i on row i + 4.
constexpr int kRowOffset = 4;

constexpr std::string_view kEditQuestion = "               EDIT  THE  FILE ?    (Y/N) ";
constexpr std::string_view kSaveQuestion = "                 SAVE  THE  FILE ?    (Y/N) ";
const char* const kLineQuestion = "              LINE  NUMBER  FOR  EDITING  ....";

// Headings show only the date text of the stamp made from the I/O clock.
std::string today(platform::Io& io) { return console::make_date_stamp(io.clock).date_text; }

// The shared edit and entry screens with korv's tables, title and
// questions; korv has no reference file.
editing::EditContext korv_edit_context(KorvProgram& program) {
  editing::EditContext context{program.io, kKorvTitle, program.options.material_name,
                               material::DataFiles{program.parameter_file, ""}};
  context.tables = &korv_tables();
  context.edit_question = kEditQuestion;
  context.save_question = kSaveQuestion;
  return context;
}

void write_class_line(Console& console, int class_number) {
  console.gotoxy(1, kClassRow);
  console.write("    0   Isomechanical Class:");
  console.gotoxy(kNameColumn, kClassRow);
  console.write(material::class_name(korv_tables(), class_number));
}

void show_parameter_page(editing::EditContext& context, const material::MaterialDataSet& data) {
  const material::TableSet& tables = korv_tables();
  editing::open_screen(context, "      INPUT PARAMETERS FOR   " + context.material_name + "   " +
                                    today(context.io));
  write_class_line(context.io.console, data.isomechanical_class);
  // Starts at 1 because parameter 0, the class, is written by write_class_line; parameter i goes
  // on row i + 4, so korv's 19 parameters fill rows 5..22.
  for (int i = 1; i < tables.parameter_count; ++i)
    editing::write_data_line(context.io.console, i + kRowOffset, i,
                             material::parameter_info(tables, i), data.parameters[i],
                             platform::yellow, platform::yellow);
}

// Asks for a line number and edits the line: the class chooser for line 0,
// else a value (0 for the default); a new n-plc rescales Srsplc.
void edit_parameter_line(editing::EditContext& context, material::MaterialDataSet& data) {
  const material::TableSet& tables = korv_tables();
  platform::Io& io = context.io;
  material::show_message(io.console, platform::white, kLineQuestion);
  const int index = editing::read_line_number(io, 0, tables.parameter_count - 1);
  if (index == material::p_imc) {
    choose_korv_class(io, data);
    return;
  }
  // The default is passed as a lambda, so parameter_range is worked out against the data as it
  // stands when edit_line_value asks for it.
  const double value = editing::edit_line_value(
      io, index + kRowOffset, index, material::parameter_info(tables, index),
      data.parameters[index],
      [&] { return material::parameter_range(tables, data, index).default_value; });
  // Called before the new value is stored, so data still holds this parameter's old value while
  // the Srsplc line, on row p_srs_plc + 4, may be rewritten.
  editing::rescale_reference_stress(io.console, data, index, value,
                                    material::p_srs_plc + kRowOffset);
  data.parameters[index] = value;
}

// Parameters and variables are saved by separate calls, each into the context's parameter file
// under the context's material name; the duplicate path calls both.
void save_parameters(editing::EditContext& context, material::MaterialDataSet& data) {
  material::save_parameters(korv_tables(), context.io.console, context.files.parameters, data,
                            context.material_name);
}

void save_variables(editing::EditContext& context, material::MaterialDataSet& data) {
  material::save_variables(korv_tables(), context.io.console, context.files.parameters, data,
                           context.material_name);
}

void write_screen_lines(Console& console, const std::vector<std::string>& lines) {
  // Help text starts on row 4, under the screen's heading.
  console.gotoxy(1, 4);
  for (const std::string& line : lines) console.writeln(line);
}

// Waits for a key so the help stays up until dismissed; the menu loop then draws the menu again.
void show_help_screen(platform::Io& io, const std::string& heading,
                      const std::vector<std::string>& lines) {
  editing::open_screen(io.console, kKorvTitle, heading);
  write_screen_lines(io.console, lines);
  control::press_any_key(io);
}

void show_material_help(platform::Io& io) {
  show_help_screen(io, "      MATERIAL DATA SETS",
                   {
                       "  A material is read from the data file matlpars.dat in the",
                       "  current folder by its name (at most 9 characters count).",
                       "  Each line of the file holds a material's name, the key of",
                       "  one parameter or variable and its value.",
                       "",
                       "  The file may be shared with KORVEL: KORV reads and writes",
                       "  only its own keys (parameters 0..18, variables 1..9) and",
                       "  keeps every other line. KORV holds the grain size KorGsz",
                       "  in metres, KORVEL in micrometres: a grain size read above",
                       "  0.01 m is limited to it, and the data check says so.",
                   });
}

void show_command_line_help(platform::Io& io) {
  std::vector<std::string> lines;
  // Each usage line is cut to its first 59 characters; shorter lines are kept whole.
  for (const std::string& line : korv_usage_lines()) lines.push_back(line.substr(0, 59));
  show_help_screen(io, "      COMMAND LINE", lines);
}

void write_menu_head(KorvProgram& program) {
  Console& console = program.io.console;
  console::draw_screen_frame(console);
  control::blank_row(console, control::kTitleRow, platform::black);
  console.gotoxy(1, control::kTitleRow);
  // The title row is ten blanks, the program name, 27 blanks and today's date.
  console.writeln(std::string(10, ' ') + kKorvName + std::string(27, ' ') + today(program.io));
  console.gotoxy(1, 6);
  console.writeln("             CREATE OR READ A MATERIAL DATA SET             ");
  control::write_rule_line(console, 10, 40, 10);
  console.writeln();
}

char show_material_menu(KorvProgram& program) {
  Console& console = program.io.console;
  write_menu_head(program);
  // Each choice is written and followed by the given number of line ends, which spaces the menu
  // out.
  auto choice = [&](char key, const char* text, int line_ends) {
    control::write_menu_choice(console, key, text);
    for (int i = 0; i < line_ends; ++i) console.writeln();
  };
  // S is listed only when a material name is set, otherwise one blank line stands in its place; S
  // and s stay among the accepted keys either way, so Same also works with no current material.
  if (!program.options.material_name.empty())
    choice('S', "  for the same material.                      ", 2);
  else
    console.writeln();
  choice('C', "  to Create a data set for a new material.    ", 2);
  choice('R', "  to Read an existing data set.               ", 2);
  choice('D', "  to Duplicate data and give it a new name. ", 3);
  choice('H', "  for help.                                   ", 1);
  choice('A', "  for additional command-line information.    ", 1);
  console.write("      Press  ");
  console.text_color(platform::white);
  console.write("Esc");
  console.text_color(platform::yellow);
  console.write("  at any prompt to quit (discarding data) ");
  return control::ask_on_prompt_row(program.io, "                      MAKE  SELECTION",
                                    "ACDHRSacdhrs");
}

void enter_existing_name(KorvProgram& program, const char* what, const char* rest) {
  // The catalogue is shown first so the name can be picked from the listed ones.
  material::show_material_catalogue(program.io.console, program.parameter_file, program.catalogue);
  control::write_name_prompt(program.io.console, what, rest);
  control::enter_existing_name(program.io, program.catalogue, program.options.material_name);
}

void enter_new_name(KorvProgram& program, const char* what, const char* rest) {
  char answer;
  // Redraws the catalogue and prompt and asks again until enter_new_name answers Y or y; any other
  // answer repeats the loop.
  do {
    material::show_material_catalogue(program.io.console, program.parameter_file,
                                      program.catalogue);
    control::write_name_prompt(program.io.console, what, rest);
    answer = control::enter_new_name(program.io, program.catalogue, program.options.material_name);
  } while (answer != 'Y' && answer != 'y');
  // Only a confirmed name is added to the in-memory catalogue.
  material::add_material_name(program.catalogue, program.options.material_name);
}

void duplicate_material(KorvProgram& program) {
  // options.material_name holds the source name here and is overwritten by the new name below.
  enter_existing_name(program, "NAME  ", "for material to be copied... ");
  read_korv_material(program.io, program.parameter_file, program.options.material_name,
                     program.stash);
  // Ends the program with exit code 7 if the source has no line in the parameter file; the true
  // argument marks a fast run, so the working limits are not applied to the copied variables.
  load_korv_parameters(program);
  load_korv_variables(program, true);
  enter_new_name(program, "New NAME ", "for the old material data... ");
  Console& console = program.io.console;
  control::blank_row(console, control::kPromptRow, platform::black, control::kWindowWidth - 1);
  console.gotoxy(1, control::kPromptRow);
  console.text_color(platform::yellow);
  console.write("      Backing-up and Saving the Data");
  // The context is built after the new name is entered, so both saves go under the new name, not
  // the source's.
  editing::EditContext context = korv_edit_context(program);
  save_parameters(context, program.material);
  save_variables(context, program.material);
}

// The parameter entry screen: the class, then parameters 1..18 each in
// turn, and the save question.
void enter_korv_parameters(editing::EditContext& context, material::MaterialDataSet& data) {
  const material::TableSet& tables = korv_tables();
  Console& console = context.io.console;
  editing::show_entry_title(context, editing::kNewFileHeading);
  // Clears earlier values and starts the class at korv_unknown, so the page opens blank and the
  // first TAB in the chooser goes to korv_fcc.
  editing::forget_parameters(data);
  data.isomechanical_class = korv_unknown;
  write_class_line(console, data.isomechanical_class);
  for (int i = 1; i < tables.parameter_count; ++i)
    editing::write_entry_line(console, i + kRowOffset, i, material::parameter_info(tables, i));
  // The class is chosen before any value, so data already holds it when parameter_range works out
  // each default.
  choose_korv_class(context.io, data);
  editing::show_instruction(console, "                     ENTER  PARAMETERS ");
  for (int i = 1; i < tables.parameter_count; ++i)
    data.parameters[i] = editing::enter_value(context.io, i + kRowOffset, [&] {
      return material::parameter_range(tables, data, i).default_value;
    });
  // Declining the save leaves the entered values in memory only.
  if (editing::is_yes(editing::ask_save(context))) save_parameters(context, data);
}

// A new data set: its name, then the parameter and the variable entry
// screens, each with its own save question.
void create_material(KorvProgram& program) {
  enter_new_name(program, "NAME  ", "for new material...");
  // A new data set has no grain size read from the file, so a value left over from an earlier
  // material must not reach the data check.
  program.grain_size_read.reset();
  editing::EditContext context = korv_edit_context(program);
  enter_korv_parameters(context, program.material);
  editing::enter_new_variables(context, program.material);
}

}  // namespace

void show_korv_title_screen(KorvProgram& program) {
  show_help_screen(program.io, "      DEFORMATION-MECHANISM MAPS",
                   {
                       "  KORV draws the deformation-mechanism map of a crystalline",
                       "  material: the fields of diffusional flow, power-law creep,",
                       "  glide, drag and dynamic recrystallisation, and contours",
                       "  of constant strain rate, over normalised shear stress and",
                       "  homologous temperature.",
                       "",
                       "  After H. J. Frost and M. F. Ashby, Deformation-Mechanism",
                       "  Maps, Pergamon Press, Oxford, 1982.",
                       "",
                       "  A plot on the screen can be dumped to a printer with the",
                       "  system's screen-dump program; /o and /c give plots made",
                       "  for such printing.",
                   });
}

void korv_material_menu(KorvProgram& program) {
  for (;;) {
    const char key = show_material_menu(program);
    // Stored on every pass, so after H, A or D it is overwritten by the next choice; Read, Create
    // and Same return with their own key.
    program.menu_choice = key;
    switch (key) {
      case 'H':
      case 'h':
        show_material_help(program.io);
        break;
      case 'A':
      case 'a':
        show_command_line_help(program.io);
        break;
      case 'D':
      case 'd':
        // After a duplicate the menu comes back; the copied data stays in memory under the new
        // name.
        duplicate_material(program);
        break;
      case 'R':
      case 'r':
        // Only the name is taken here; the data set itself is not yet read.
        enter_existing_name(program, "NAME  ", "of Material ...");
        return;
      case 'C':
      case 'c':
        create_material(program);
        return;
      // Only S or s can reach here, since the menu accepts no other letters.
      default:  // S: the same material
        return;
    }
  }
}

bool ask_yes_no(platform::Io& io, std::string_view question) {
  const char key = control::ask_on_prompt_row(io, question, "YNyn");
  return key == 'Y' || key == 'y';
}

void edit_korv_parameters(KorvProgram& program) {
  editing::EditContext context = korv_edit_context(program);
  material::MaterialDataSet& data = program.material;
  show_parameter_page(context, data);
  editing::edit_until_finished(
      context, [&] { edit_parameter_line(context, data); },
      [&] { save_parameters(context, data); });
  // After the editing loop, sets the background back to black and puts the cursor at column 1, row
  // 2.
  program.io.console.text_background(platform::black);
  program.io.console.gotoxy(1, 2);
}

void edit_korv_variables(KorvProgram& program) {
  editing::EditContext context = korv_edit_context(program);
  editing::edit_variables(context, program.material);
}

int next_korv_class(int class_number) {
  // Steps up within korv_fcc..korv_unknown and wraps: korv_unknown, or any value outside that span
  // such as korv_fcc - 1, goes to korv_fcc.
  return class_number >= korv_fcc && class_number < korv_unknown ? class_number + 1 : korv_fcc;
}

void choose_korv_class(platform::Io& io, material::MaterialDataSet& data) {
  Console& console = io.console;
  material::show_message(console, platform::white,
                         "       PRESS TAB KEY TO CHANGE CLASS, RETURN TO FINISH ");
  int chosen = data.isomechanical_class;
  auto show = [&](int foreground, int background) {
    console.text_color(foreground);
    console.text_background(background);
    console.gotoxy(kNameColumn, kClassRow);
    console.write(material::class_name(korv_tables(), chosen));
  };
  // The name being chosen is shown black on white; after Enter it is redrawn white on black and
  // the text colour set back to yellow.
  show(platform::black, platform::white);
  for (;;) {
    const int key = editing::read_key(io);
    if (key == kEnter) break;
    // A 0 starts a two-part extended key; the second read drops its second code, so such keys
    // change nothing and are not taken as TAB or Enter.
    if (key == 0) {
      io.keyboard.read_key();  // extended keys do nothing here
      continue;
    }
    if (key != kTab) continue;
    chosen = next_korv_class(chosen);
    show(platform::black, platform::white);
  }
  show(platform::white, platform::black);
  console.text_color(platform::yellow);
  data.isomechanical_class = chosen;
  data.parameters[material::p_imc] = material::imc_from_class(korv_tables(), chosen);
}

}  // namespace older
