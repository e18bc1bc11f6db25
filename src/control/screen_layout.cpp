/*
 * Writes the layout pieces shared by the menu and information screens through the console: centred
 * titles, rules of double box characters, rows that end without leaving a blank line after a
 * full-width text, menu choices and blank rows that clear the window.
 */
#include "control/screen_layout.h"

#include <string>

#include "console/frame.h"

namespace control {

void write_title_row(platform::Console& console, std::string_view heading) {
  // Integer division puts any odd blank after the heading: a 20-character heading gets (61 - 20) /
  // 2 = 20 blanks before it, and a heading wider than the window gets none.
  int margin = (kWindowWidth - static_cast<int>(heading.size())) / 2;
  console.gotoxy(1, kTitleRow);
  console.write(std::string(margin > 0 ? margin : 0, ' '));
  console.write(heading);
}

void write_double_rule(platform::Console& console, int n) {
  console.write(std::string(n, static_cast<char>(console::box_double_horizontal)));
}

void write_rule_line(platform::Console& console, int before, int n, int after) {
  console.write(std::string(before, ' '));
  write_double_rule(console, n);
  console.write(std::string(after, ' '));
  console.writeln();
}

void write_row(platform::Console& console, std::string_view text) {
  console.write(text);
  // An empty text still ends its row. Otherwise a line end follows only when the cursor is not at
  // column 1, which it is after a text exactly as wide as the window.
  if (text.empty() || console.wherex() != 1) console.writeln();
}

void write_menu_choice(platform::Console& console, char key, std::string_view text) {
  console.text_color(platform::yellow);
  console.write("      Press  ");
  console.text_color(platform::white);
  console.write(std::string(1, key));
  console.text_color(platform::yellow);
  console.write(text);
}

void blank_row(platform::Console& console, int row, int background, int count) {
  console.text_background(background);
  console.gotoxy(1, row);
  console.write(std::string(count, ' '));
}

}  // namespace control
