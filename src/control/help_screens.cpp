/*
 * Draws the fixed information screens inside the standard frame. Each page follows the same order:
 * start_page draws the frame, sets grey text and writes the title row; fixed rows follow;
 * press_any_key then waits at the prompt row. show_title_screen uses the key it reads to choose
 * which chain of pages comes next. Page 1:1 also rebuilds program.catalogue while it shows
 * "WAIT...". The two menu help screens end by leaving yellow text and a blank blue prompt row for
 * the material menu. Text arrays go through write_row, so a line that fills the 61 columns still
 * takes one row.
 */
#include "control/help_screens.h"

#include <string>

#include "console/date_stamp.h"
#include "console/frame.h"
#include "control/exit_codes.h"
#include "control/licence_text.h"
#include "control/prompt_keys.h"
#include "control/screen_layout.h"
#include "control/version.h"

namespace control {
namespace {

using platform::Console;

// The program name and seven blanks are added after this at each use, making one banner row.
const char* const kBannerLine = "       M E C H A N I S M    M A P S :     ";
// At most 48 characters: help page 1:1 writes the date after it.
const char* const kAuthorLine = "       Program by the KORVEL developers     ";
// Written between two licence rules on the warranty page and at the end of the second copying
// page; the test finds it on window row 13 there.
const char* const kLicenceSectionLine = "       Section from GNU Public License (Version 2)          ";

// The last three rows name the keys that show_title_screen acts on; it accepts each letter in
// either case.
const char* const kTitleBody[] = {
    "   This program calculates and plots Deformation Mechanism  ",
    "   Maps.  Details of the equations and of the models on     ",
    "   which they are based are given in:                       ",
    "   H.J. Frost and M.F. Ashby, \"Deformation-Mechanism Maps\",",
    "   Pergamon Press, Oxford, 1982.",
    "      ",
    "    ",
    "    Press   W   for details on warranty                     ",
    "    Press   C   for details on redistribution conditions    ",
    "    Press   H   for help, including some useful hints       ",
};

// The last line lands on window row 21, just above the prompt row where "WAIT..." is written.
const char* const kHelp11Body[] = {
    "      This program computes Deformation Mechanism maps from ",
    "  the simplified equations given in ref. [1].               ",
    "      Three classes of mechanism contribute to the total    ",
    "  strain: plastic yielding, power-law creep, and diffusion. ",
    "  The program uses rate equations for each mechanism,       ",
    "  adding the rates when appropriate.                        ",
    "  The results are presented as Stress / Temperature maps, or",
    "  as Strain-Rate / Stress maps.                             ",
    "",
    "  [1] H.J. Frost and M.F. Ashby, Deformation-Mechanism Maps,",
    "      Pergamon Press, Oxford, 1982.",
};

// The trailing empty string still takes a row, leaving a blank row before the prompt.
const char* const kHelp12Body[] = {
    "  You start by creating a Data Set for the chosen material, ",
    "  or by Reading an existing Data Set from disc.             ",
    "  The data are automatically checked and suspicious values  ",
    "  are flagged.                                              ",
    "  The first variable on the last data page is the number of ",
    "  program steps.  Choose  15  for a quick look,  100  for   ",
    "  a really accurate map (it may take some time).            ",
    "",
};

// After the first line, which names the program.
const char* const kHelp13Body[] = {
    "  you want to dump the plot to a dot-matrix printer.        ",
    "     Do this by running the program GRAPHICS.COM            ",
    "  supplied with the MS-DOS operating system which came with ",
    "  your computer, or try the copy on this disc.              ",
    "",
    "     You can get a hard copy of the screen by pressing the  ",
    "  <PRT SCR> key when the plot has finished and is labelled  ",
    "  on the screen.  This key may require the SHIFT key to be  ",
    "  pressed to be effective.                                  ",
    "",
    "     Many users who do not regularly do graphical screen-   ",
    "  dumps will need to find out how to configure their        ",
    "  computer systems in order to do it.                       ",
    "     The documentation supplied discusses it in detail.     ",
};

// Several of these fill the 61-column row exactly (write_row).
const char* const kHelp2Body[] = {
    "     To be legal, a material name must have one through nine ",
    "  characters (either letters of the alphabet or numbers      ",
    "  0 through 9), and the special characters % - () $ & # !.   ",
    "  Thus                                                       ",
    "",
    "     COPPER     MARBLE-5     TUNGSTEN    and    PMMA#1       ",
    "",
    "  are all legal names.   Do not add an \"extension\" (such as  ",
    "  \".dat\"). The data sets are all stored in the same file     ",
    "  \"matlpars.dat\".  This file can be edited using any plain-  ",
    "  text editor or most word-processors in non-document\" mode. ",
    "  If you do edit the data file directly, it is sensible to   ",
    "  do this on a copy and to keep a backup of your original.   ",
    "",
};

// Lines may be a built-in array or a sequence returned by the licence functions, as long as its
// items are C strings.
template <typename Lines>
void write_rows(Console& console, const Lines& lines) {
  for (const char* line : lines) write_row(console, line);
}

// The frame, light grey text and the heading on the title row.
void start_page(Console& console, const char* heading) {
  console::draw_screen_frame(console);
  console.text_color(platform::light_grey);
  write_title_row(console, heading);
}

// A heading with `margin` blanks before it, the double rule under it, and
// an empty line: the heading block of the pages that start on row 5.
void write_heading_block(Console& console, const std::string& heading, int margin, int after_rule) {
  // The block always starts on row 5, under the title row. At every call of this function, margin,
  // heading length and after_rule add up to 60, e.g. 16 + 23 + 21 for "PARAMETER AND VARIABLES".
  console.gotoxy(1, 5);
  console.writeln(std::string(margin, ' ') + heading);
  write_rule_line(console, margin, static_cast<int>(heading.size()), after_rule);
  console.writeln();
}

// The block that frames "Section from GNU Public License (Version 2)".
void write_licence_rule(Console& console) { write_rule_line(console, 7, 45, 8); }

// The prompt and its key, then yellow text and the prompt row blanked on
// blue, as the material menu expects to find them.
void finish_menu_help(platform::Io& io) {
  // The key is taken first; the colours and blank row set after it are what the material menu
  // redraws onto.
  press_any_key(io);
  io.console.text_color(platform::yellow);
  blank_row(io.console, kPromptRow, platform::blue);
}

}  // namespace

void show_title_screen(Program& program) {
  platform::Io& io = program.io;
  Console& console = io.console;
  console::draw_screen_frame(console);
  // The date comes from io.clock, so a fixed clock gives a fixed date (the test sees "5 May
  // 1992").
  const console::DateStamp stamp = console::make_date_stamp(io.clock);
  console.gotoxy(1, kTitleRow);
  console.writeln(std::string(10, ' ') + kProgramName + std::string(24, ' ') + stamp.date_text);
  console.text_color(platform::yellow);

  console.gotoxy(1, 6);
  // Two rules of 7 + 46 + 6 box the banner and author lines.
  write_rule_line(console, 7, 46, 6);
  console.writeln(std::string(kBannerLine) + kProgramName + std::string(7, ' '));
  console.writeln(kAuthorLine);
  write_rule_line(console, 7, 46, 6);
  console.writeln();
  console.writeln();
  console.text_color(platform::light_grey);
  write_rows(console, kTitleBody);

  // A key marked extended returns before its code is looked at, so its code can never match a
  // letter.
  KeyPress key = press_any_key(io);
  // The cursor and yellow text are set before the choice, so they are in place even when no
  // further page follows.
  console.gotoxy(1, 22);
  console.text_color(platform::yellow);
  if (key.extended) return;
  switch (key.code) {
    case 'H':
    case 'h':
      show_help_screens(program);
      break;
    // C and W show the same three groups in opposite orders, and both end with the help pages.
    // With C the test records seven screens: title, two copying, warranty, three help.
    case 'C':
    case 'c':
      show_copying_screens(io);
      show_warranty_screen(io);
      show_help_screens(program);
      break;
    case 'W':
    case 'w':
      show_warranty_screen(io);
      show_copying_screens(io);
      show_help_screens(program);
      break;
    default:
      break;
  }
}

void show_help_screens(Program& program) {
  platform::Io& io = program.io;
  Console& console = io.console;

  // The stamp is taken once. kAuthorLine's limit of 48 characters leaves room for the date on the
  // same row.
  const console::DateStamp stamp = console::make_date_stamp(io.clock);
  start_page(console, "HELP  SCREEN  1:1");
  console.gotoxy(1, 6);
  write_rule_line(console, 7, 45, 8);
  console.writeln(std::string(kBannerLine) + kProgramName + std::string(7, ' '));
  console.writeln(kAuthorLine + stamp.date_text);
  write_rule_line(console, 7, 45, 8);
  console.writeln();
  write_rows(console, kHelp11Body);
  console.text_color(platform::yellow);
  console.gotoxy(1, kPromptRow);
  // Stays on the prompt row while the scan below runs, until press_any_key writes its own prompt
  // there.
  console.write("                WAIT...                                      ");
  // false keeps the catalogue from being shown. It is rebuilt from program.files.parameters; with
  // a missing file only "DEFAULT" results.
  material::scan_material_catalogue(console, false, program.files.parameters, program.catalogue);
  press_any_key(io);

  start_page(console, "HELP  SCREEN  1:2");
  write_heading_block(console, "PARAMETER AND VARIABLES", 16, 21);
  write_rows(console, kHelp12Body);
  press_any_key(io);

  start_page(console, "HELP  SCREEN  1:3");
  write_heading_block(console, "PRINTING PLOTS ON A PRINTER", 16, 17);
  // Built here because it names the program; kHelp13Body carries on the sentence.
  console.writeln(std::string("     Remember: run GRAPHICS before running ") + kProgramName + " if   ");
  write_rows(console, kHelp13Body);
  press_any_key(io);
}

void show_warranty_screen(platform::Io& io) {
  Console& console = io.console;
  start_page(console, "WARRANTY");
  console.gotoxy(1, 6);
  // The section line is framed as rule, line, blank row, rule, then one more blank row before the
  // text.
  write_licence_rule(console);
  console.writeln(kLicenceSectionLine);
  console.writeln();
  write_licence_rule(console);
  console.writeln();
  // The test holds these to 12 lines of at most 60 columns, each starting with two blanks.
  write_rows(console, warranty_lines());
  press_any_key(io);
}

void show_copying_screens(platform::Io& io) {
  Console& console = io.console;
  start_page(console, "COPYING");
  console.gotoxy(1, 6);
  write_rows(console, copying_lines());
  press_any_key(io);

  start_page(console, "COPYING continued");
  // This page starts one row higher than the first, on row 5, which leaves room for the licence
  // block after its six lines.
  console.gotoxy(1, 5);
  write_rows(console, copying_continued_lines());
  console.writeln();
  write_licence_rule(console);
  console.writeln(kLicenceSectionLine);
  console.writeln();
  write_licence_rule(console);
  console.writeln();
  press_any_key(io);
}

void show_help_screen2(platform::Io& io) {
  Console& console = io.console;
  start_page(console, "HELP  SCREEN  2");
  // Both margins are 15, so the 30-character heading sits in the middle of the 60 columns.
  write_heading_block(console, "CREATING AND READING DATA SETS", 15, 15);
  write_rows(console, kHelp2Body);
  finish_menu_help(io);
}

void show_help_screen3(platform::Io& io) {
  Console& console = io.console;
  start_page(console, "HELP  SCREEN  3");
  write_heading_block(console, "Command Line Options", 20, 20);
  // One of the usage lines fills the row: written as rows, not as the
  // console's lines, it leaves no blank row after it.
  for (const std::string& line : usage_lines()) write_row(console, line);
  // Ends with the same colours and prompt row as help screen 2, because the material menu calls
  // both.
  finish_menu_help(io);
}

}  // namespace control
