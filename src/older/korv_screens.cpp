#include "older/korv_screens.h"

#include <string>

#include "console/date_stamp.h"
#include "console/frame.h"
#include "control/name_prompts.h"
#include "control/prompt_keys.h"
#include "control/screen_layout.h"
#include "editing/data_lines.h"
#include "editing/prompts.h"
#include "material/catalogue.h"
#include "material/listing.h"
#include "material/parameter_file.h"
#include "material/ranges.h"
#include "material/rewrite.h"
#include "material/screen.h"
#include "material/stash.h"
#include "material/tables.h"
#include "older/korv_data.h"
#include "older/korv_options.h"
#include "older/korv_tables.h"

namespace older {
namespace {

using platform::Console;

constexpr int kClassRow = 4;
constexpr int kNameColumn = 43;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEntryBarWidth = 12;

// Parameter i stands on row i + 4 under the class; variable i on row i + 4.
constexpr int kRowOffset = 4;

const char* const kEditQuestion = "               EDIT  THE  FILE ?    (Y/N) ";
const char* const kFinishedQuestion = "              FINISHED  EDITING ?   (Y/N) ";
const char* const kSaveQuestion = "                 SAVE  THE  FILE ?    (Y/N) ";
const char* const kLineQuestion = "              LINE  NUMBER  FOR  EDITING  ....";

std::string today(platform::Io& io) { return console::make_date_stamp(io.clock).date_text; }

// The frame with a title row of a blank, "KORV" and `heading`, cut to the
// width of the window.
void open_korv_screen(platform::Io& io, const std::string& heading) {
  Console& console = io.console;
  console::draw_screen_frame(console);
  console.gotoxy(1, control::kTitleRow);
  console.write((" " + std::string(kKorvName) + heading).substr(0, control::kWindowWidth));
}

void show_parameter_page(KorvProgram& program) {
  const material::TableSet& tables = korv_tables();
  const material::MaterialDataSet& data = program.material;
  Console& console = program.io.console;
  open_korv_screen(program.io, "      INPUT PARAMETERS FOR   " + program.options.material_name +
                                   "   " + today(program.io));
  console.gotoxy(1, kClassRow);
  console.write("    0   Isomechanical Class:");
  console.gotoxy(kNameColumn, kClassRow);
  console.write(material::class_name(tables, data.isomechanical_class));
  for (int i = 1; i < tables.parameter_count; ++i)
    editing::write_data_line(console, i + kRowOffset, i, material::parameter_info(tables, i),
                             data.parameters[i], platform::yellow, platform::yellow);
}

void show_variable_page(KorvProgram& program) {
  const material::TableSet& tables = korv_tables();
  open_korv_screen(program.io, "      INPUT VARIABLES FOR   " + program.options.material_name +
                                   "    " + today(program.io));
  for (int i = 1; i <= tables.variable_count; ++i)
    editing::write_data_line(program.io.console, i + kRowOffset, i,
                             material::variable_info(tables, i), program.material.variables[i],
                             platform::yellow, platform::yellow);
}

// One value typed on the message row after its label; 0 takes the default.
double read_line_value(platform::Io& io, int index, const material::QuantityInfo& info) {
  Console& console = io.console;
  console.gotoxy(1, material::kMessageRow);
  console.write(std::string(control::kWindowWidth - 1, ' '));
  console.gotoxy(1, material::kMessageRow);
  console.text_color(platform::yellow);
  console.write(editing::value_prompt(index, info));
  console.text_color(platform::red);
  const double value = editing::read_value(io);
  console.text_color(platform::yellow);
  return value;
}

// Asks for a line number and edits the line: the class chooser for
// parameter 0, else a value (0 for the default).
void edit_line(KorvProgram& program, material::KeyTable table) {
  const material::TableSet& tables = korv_tables();
  const bool parameters = table == material::KeyTable::parameters;
  platform::Io& io = program.io;
  material::show_message(io.console, platform::white, kLineQuestion);
  const int index = parameters ? editing::read_line_number(io, 0, tables.parameter_count - 1)
                               : editing::read_line_number(io, 1, tables.variable_count);
  if (parameters && index == material::p_imc) {
    choose_korv_class(io, program.material);
    return;
  }
  const material::QuantityInfo info = parameters ? material::parameter_info(tables, index)
                                                 : material::variable_info(tables, index);
  double value = read_line_value(io, index, info);
  if (value == 0) {
    value = parameters ? material::parameter_range(tables, program.material, index).default_value
                       : material::variable_range(tables, program.material, index).default_value;
  }
  (parameters ? program.material.parameters[index] : program.material.variables[index]) = value;
  editing::write_data_line(io.console, index + kRowOffset, index, info, value, platform::white,
                           platform::light_grey);
}

// Writes the material's parameter or variable lines back into the data
// file, through the ".TMP" and ".BAK" files; korvel's keys stay.
void save_lines(KorvProgram& program, material::KeyTable table) {
  const material::TableSet& tables = korv_tables();
  const std::string& name = program.options.material_name;
  material::save_data_file(
      program.io.console, program.parameter_file, [&](const std::vector<material::FileLine>& lines) {
        const std::vector<std::string> new_lines =
            table == material::KeyTable::parameters
                ? material::parameter_lines(tables, program.material, name)
                : material::variable_lines_to_save(tables, lines, program.material, name);
        return material::replace_material_lines(tables, lines, name, table, new_lines);
      });
}

// The edit loop of a page: EDIT THE FILE, lines until FINISHED, SAVE.
void edit_page(KorvProgram& program, material::KeyTable table) {
  if (!ask_yes_no(program.io, kEditQuestion)) return;
  do {
    edit_line(program, table);
  } while (!ask_yes_no(program.io, kFinishedQuestion));
  if (ask_yes_no(program.io, kSaveQuestion)) save_lines(program, table);
}

void write_screen_lines(Console& console, const std::vector<std::string>& lines) {
  console.gotoxy(1, 4);
  for (const std::string& line : lines) console.writeln(line);
}

void show_help_screen(platform::Io& io, const std::string& heading,
                      const std::vector<std::string>& lines) {
  open_korv_screen(io, heading);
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
                       "  in metres, KORVEL in micrometres: the data check warns",
                       "  about a grain size above 0.01 m.",
                   });
}

void show_command_line_help(platform::Io& io) {
  std::vector<std::string> lines;
  for (const std::string& line : korv_usage_lines()) lines.push_back(line.substr(0, 59));
  show_help_screen(io, "      COMMAND LINE", lines);
}

void write_menu_head(KorvProgram& program) {
  Console& console = program.io.console;
  console::draw_screen_frame(console);
  control::blank_row(console, control::kTitleRow, platform::black);
  console.gotoxy(1, control::kTitleRow);
  console.writeln(std::string(10, ' ') + kKorvName + std::string(27, ' ') + today(program.io));
  console.gotoxy(1, 6);
  console.writeln("             CREATE OR READ A MATERIAL DATA SET             ");
  control::write_rule_line(console, 10, 40, 10);
  console.writeln();
}

char show_material_menu(KorvProgram& program) {
  Console& console = program.io.console;
  write_menu_head(program);
  auto choice = [&](char key, const char* text, int line_ends) {
    control::write_menu_choice(console, key, text);
    for (int i = 0; i < line_ends; ++i) console.writeln();
  };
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
  material::show_material_catalogue(program.io.console, program.parameter_file, program.catalogue);
  control::write_name_prompt(program.io.console, what, rest);
  control::enter_existing_name(program.io, program.catalogue, program.options.material_name);
}

void enter_new_name(KorvProgram& program, const char* what, const char* rest) {
  char answer;
  do {
    material::show_material_catalogue(program.io.console, program.parameter_file,
                                      program.catalogue);
    control::write_name_prompt(program.io.console, what, rest);
    answer = control::enter_new_name(program.io, program.catalogue, program.options.material_name);
  } while (answer != 'Y' && answer != 'y');
  material::add_material_name(program.catalogue, program.options.material_name);
}

void duplicate_material(KorvProgram& program) {
  enter_existing_name(program, "NAME  ", "for material to be copied... ");
  read_korv_material(program.io, program.parameter_file, program.options.material_name,
                     program.stash);
  material::load_parameters(korv_tables(), program.material, program.stash);
  material::load_variables(korv_tables(), program.material, program.stash, true);
  enter_new_name(program, "New NAME ", "for the old material data... ");
  Console& console = program.io.console;
  control::blank_row(console, control::kPromptRow, platform::black, control::kWindowWidth - 1);
  console.gotoxy(1, control::kPromptRow);
  console.text_color(platform::yellow);
  console.write("      Backing-up and Saving the Data");
  save_lines(program, material::KeyTable::parameters);
  save_lines(program, material::KeyTable::variables);
}

// Reads a value on a white bar at the entry column of `row`; 0 is kept
// for the caller to replace by the default.
double read_entry(platform::Io& io, int row) {
  Console& console = io.console;
  console.text_background(platform::white);
  console.gotoxy(editing::kEntryColumn, row);
  console.write(std::string(kEntryBarWidth, ' '));
  console.gotoxy(editing::kEntryColumn, row);
  console.text_color(platform::red);
  const double value = editing::read_value(io);
  console.text_background(platform::black);
  console.text_color(platform::white);
  console.gotoxy(editing::kEntryColumn, row);
  console.write(std::string(kEntryBarWidth, ' '));
  return value;
}

void create_material(KorvProgram& program) {
  enter_new_name(program, "NAME  ", "for new material...");
  const material::TableSet& tables = korv_tables();
  material::MaterialDataSet& data = program.material;
  platform::Io& io = program.io;
  const std::string& name = program.options.material_name;

  open_korv_screen(io, "    Creating a new file for   " + name + "  " + today(io));
  console::draw_screen_frame(io.console);
  open_korv_screen(io, "                     ENTER  PARAMETERS ");
  io.console.gotoxy(1, kClassRow);
  io.console.write("    0   Isomechanical Class:");
  for (int i = 1; i < tables.parameter_count; ++i)
    editing::write_entry_line(io.console, i + kRowOffset, i, material::parameter_info(tables, i));
  data.isomechanical_class = korv_unknown;
  choose_korv_class(io, data);
  for (int i = 1; i < tables.parameter_count; ++i) {
    double value = read_entry(io, i + kRowOffset);
    if (value == 0) value = material::parameter_range(tables, data, i).default_value;
    data.parameters[i] = value;
    io.console.gotoxy(editing::kEntryColumn, i + kRowOffset);
    io.console.write(material::number_text(value));
  }
  open_korv_screen(io, "                     ENTER  VARIABLES ");
  for (int i = 1; i <= tables.variable_count; ++i)
    editing::write_entry_line(io.console, i + kRowOffset, i, material::variable_info(tables, i));
  for (int i = 1; i <= tables.variable_count; ++i) {
    double value = read_entry(io, i + kRowOffset);
    if (value == 0) value = material::variable_range(tables, data, i).default_value;
    data.variables[i] = value;
    io.console.gotoxy(editing::kEntryColumn, i + kRowOffset);
    io.console.write(material::number_text(value));
  }
  material::limit_variables(tables, data);
  if (ask_yes_no(io, kSaveQuestion)) {
    save_lines(program, material::KeyTable::parameters);
    save_lines(program, material::KeyTable::variables);
  }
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
        duplicate_material(program);
        break;
      case 'R':
      case 'r':
        enter_existing_name(program, "NAME  ", "of Material ...");
        return;
      case 'C':
      case 'c':
        create_material(program);
        return;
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
  show_parameter_page(program);
  edit_page(program, material::KeyTable::parameters);
}

void edit_korv_variables(KorvProgram& program) {
  show_variable_page(program);
  edit_page(program, material::KeyTable::variables);
}

int next_korv_class(int class_number) {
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
  show(platform::black, platform::white);
  for (;;) {
    const int key = editing::read_key(io);
    if (key == kEnter) break;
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
