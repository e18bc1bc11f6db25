/*
 * Draws the main loop's menus on the framed text screen and turns the key pressed into a choice.
 * The material menu loops back over the help and duplicate screens until a key that leaves it. The
 * printout menu stores its key in the run options, and the quit box only draws. Both menus share a
 * head from write_menu_head and choice lines from write_choice, and read their key through
 * ask_on_prompt_row, which is given the accepted letters in both cases.
 */
#include "control/menus.h"

#include <string>

#include "console/date_stamp.h"
#include "console/frame.h"
#include "control/help_screens.h"
#include "control/name_prompts.h"
#include "control/prompt_keys.h"
#include "control/screen_layout.h"
#include "control/version.h"
#include "material/catalogue.h"

namespace control {
namespace {

using platform::Console;

// Title row on black, the menu title from row 6 with its double rule under
// it, and an empty line.
void write_menu_head(Console& console, const std::string& title_row, const std::string& title,
                     int blanks_after_title) {
  // The title row is blanked on black first, so nothing from the earlier screen is left past the
  // end of the new title row.
  blank_row(console, kTitleRow, platform::black);
  console.gotoxy(1, kTitleRow);
  console.writeln(title_row);
  console.gotoxy(1, 6);
  // blanks_after_title trailing blanks follow the title: 13 on the material menu, 0 on the
  // printout menu.
  console.writeln(std::string(13, ' ') + title + std::string(blanks_after_title, ' '));
  write_rule_line(console, 13, static_cast<int>(title.size()), 12);
  console.writeln();
}

// line_ends is the number of writeln calls after the choice, which sets the spacing to the next
// choice; with 0 the cursor stays on the choice's own row, as after the last printout choice.
void write_choice(Console& console, char key, const char* text, int line_ends) {
  write_menu_choice(console, key, text);
  for (int i = 0; i < line_ends; ++i) console.writeln();
}

// Shows the menu and returns the accepted key.
char show_material_menu(Program& program) {
  Console& console = program.io.console;
  console::draw_screen_frame(console);
  const console::DateStamp stamp = console::make_date_stamp(program.io.clock);
  write_menu_head(console, std::string(10, ' ') + kProgramName + std::string(25, ' ') + stamp.date_text,
                  "CREATE OR READ A MATERIAL DATA SET", 13);

  // S is offered only when a material name is current, with an empty line in its place otherwise.
  // The accepted keys still include S and s, which material_menu takes as Same.
  if (!program.options.material_name.empty())
    write_choice(console, 'S', "  for the same material.", 2);
  else
    console.writeln();
  write_choice(console, 'C', "  to Create a data set for a new material.", 2);
  write_choice(console, 'R', "  to Read an existing data set.", 2);
  write_choice(console, 'D', "  to Duplicate data and give it a new name.", 3);
  write_choice(console, 'H', "  for help.", 1);
  write_choice(console, 'A', "  for additional command-line information.", 1);
  console.write("      Press ");
  console.text_color(platform::white);
  console.write("^C");
  console.text_color(platform::yellow);
  console.write("  (control-C) to quit (discarding data) ");

  // Only these ten letters are accepted, upper or lower case; material_menu matches both cases of
  // each.
  return ask_on_prompt_row(program.io, "                      MAKE  SELECTION", "ACDHRSacdhrs");
}

// The catalogue and name prompt come back until enter_new_name answers Y or y. That is 'Y' for a
// fresh name, or the typed answer to the overwrite question. The name then goes into the
// catalogue, and parameters, variables and references are entered in that order through one edit
// context.
void create_material(Program& program) {
  Console& console = program.io.console;
  char answer;
  do {
    material::show_material_catalogue(console, program.files.parameters, program.catalogue);
    write_name_prompt(console, "NAME  ", "for new material...");
    answer = enter_new_name(program);
  } while (answer != 'Y' && answer != 'y');
  material::add_material_name(program.catalogue, program.options.material_name);

  editing::EditContext context = edit_context(program);
  editing::enter_new_parameters(context, program.material);
  editing::enter_new_variables(context, program.material);
  editing::enter_new_references(context, program.material);
}

}  // namespace

void material_menu(Program& program) {
  for (;;) {
    const char key = show_material_menu(program);
    // Kept as typed, so that code after a Read, Create or Same return can tell which one was
    // chosen.
    program.menu_choice = key;
    switch (key) {
      case 'H':
      case 'h':
        show_help_screen2(program.io);
        break;
      case 'A':
      case 'a':
        show_help_screen3(program.io);
        break;
      case 'D':
      case 'd':
        duplicate_material(program);
        break;
      case 'R':
      case 'r':
        material::show_material_catalogue(program.io.console, program.files.parameters,
                                          program.catalogue);
        write_name_prompt(program.io.console, "NAME  ", "of Material ...");
        enter_existing_name(program);
        return;
      case 'C':
      case 'c':
        create_material(program);
        return;
      // Of the accepted keys only S and s reach here, since every other letter has its own case.
      default:  // S: the same material, whatever it is
        return;
    }
  }
}

void printout_menu(Program& program) {
  Console& console = program.io.console;
  RunOptions& options = program.options;
  console::draw_screen_frame(console);
  const console::DateStamp stamp = console::make_date_stamp(program.io.clock);
  write_menu_head(console,
                  std::string(" ") + kProgramName + "    Immediate printout for    " +
                      options.material_name + "  " + stamp.date_text,
                  "SELECT TYPE OF PRINTOUT", 0);

  write_choice(console, 'N', "  No Listing.", 3);
  write_choice(console, 'O', "  an Ordinary listing.", 2);
  write_choice(console, 'E', "  an Epson dot-matrix REDUCED SIZE listing.", 2);
  write_choice(console, 'L', "  a Laser-printer REDUCED SIZE listing.", 0);

  // Y and y are accepted too. Not being N or n, they ask for a printed listing with 'Y' or 'y' as
  // the printer type.
  const char key = ask_on_prompt_row(program.io, "             Press appropriate key  (N/O/E/L) ",
                                     "ELNOYelnoy");
  blank_row(console, kPromptRow, platform::blue);

  options.printer_type = key;
  // Any key but N or n asks for a printed listing; the key itself, in the case typed, becomes the
  // printer type.
  options.print_listing = key != 'N' && key != 'n';
}

// The frame is drawn on the whole blue screen: corners at columns 9 and 71 and rows 6 and 17, with
// 61 horizontal characters filling columns 10 to 70. The window is then narrowed to the inside
// (columns 10–70, rows 7–16) and cleared black, so the frame stays on blue around it. The window
// is left narrowed on return.
void quit_box(Console& console) {
  console.window(1, 1, Console::kWidth, Console::kHeight);
  console.text_background(platform::blue);
  console.clrscr();
  console.text_color(platform::white);
  auto put = [&](int x, int y, unsigned char c) {
    console.gotoxy(x, y);
    console.write(std::string(1, static_cast<char>(c)));
  };
  for (int y = 7; y <= 16; ++y) {
    put(9, y, console::box_vertical);
    put(71, y, console::box_vertical);
  }
  const std::string line(61, static_cast<char>(console::box_horizontal));
  for (int y : {6, 17}) {
    console.gotoxy(10, y);
    console.write(line);
  }
  put(9, 6, console::box_top_left);
  put(71, 6, console::box_top_right);
  put(9, 17, console::box_bottom_left);
  put(71, 17, console::box_bottom_right);

  console.window(10, 7, 70, 16);
  console.text_background(platform::black);
  console.clrscr();
  console.text_color(platform::yellow);
  console.gotoxy(18, 4);
  console.write("TO  QUIT  TYPE   \"");
  console.text_color(platform::white);
  console.write(" Q ");
  console.text_color(platform::yellow);
  console.write("\"");
  console.gotoxy(1, 7);
  console.write("           TO  CONTINUE,  PRESS  ANY  OTHER  KEY.  ");
}

}  // namespace control
