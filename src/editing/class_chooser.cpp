/*
 * Lets the user pick an isomechanical class with the keyboard. choose_class writes a prompt on row
 * 24 and shows the current class black on white at column 43 of row 5. Each TAB or Shift-TAB steps
 * it with next_class or previous_class until RETURN. Only then is the name redrawn in normal
 * colours and the class and its IMC number stored in the data set.
 */
#include "editing/class_chooser.h"


#include "editing/prompts.h"
#include "material/tables.h"

namespace editing {
namespace {

constexpr int kFirstClass = 1;
constexpr int kLastClass = 21;
constexpr int kNameColumn = 43;
constexpr int kClassRow = 5;

constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kCtrlO = 15;  // the code Shift-TAB's scan code shares

void show_class(platform::Console& console, int class_number, int foreground, int background) {
  console.text_color(foreground);
  console.text_background(background);
  console.gotoxy(kNameColumn, kClassRow);
  console.write(material::class_name(class_number));
  // Puts the cursor back at the start of the name, so it rests on the class being shown.
  console.gotoxy(kNameColumn, kClassRow);
}

}  // namespace

int next_class(int class_number) {
  // Any number outside 1..20 goes to 1: 21 wraps to 1, and 0 or a negative number also gives 1.
  return class_number >= kFirstClass && class_number < kLastClass ? class_number + 1 : kFirstClass;
}

int previous_class(int class_number) {
  return class_number > kFirstClass && class_number <= kLastClass ? class_number - 1 : kLastClass;
}

void choose_class(platform::Io& io, material::MaterialDataSet& data) {
  platform::Console& console = io.console;
  console.text_color(platform::white);
  console.text_background(platform::black);
  console.gotoxy(1, 24);
  console.write("       PRESS TAB KEY TO CHANGE CLASS, RETURN TO FINISH ");

  int chosen = data.isomechanical_class;
  show_class(console, chosen, platform::black, platform::white);
  for (;;) {
    int key = read_key(io);
    if (key == kEnter) break;
    // A 0 from read_key starts an extended key, whose code comes from the second read; only
    // Shift-TAB goes on, and since it shares code 15 with Ctrl-O it takes the previous_class
    // branch.
    if (key == 0) {
      key = io.keyboard.read_key();
      if (key != platform::key_shift_tab) continue;  // other extended keys
    }
    if (key == kTab) {
      chosen = next_class(chosen);
    } else if (key == kCtrlO) {
      chosen = previous_class(chosen);
    } else {
      continue;
    }
    show_class(console, chosen, platform::black, platform::white);
  }
  show_class(console, chosen, platform::white, platform::black);
  data.isomechanical_class = chosen;
  // Stored only after RETURN; class 0 gives an IMC number of -1, as the tests show.
  data.parameters[material::p_imc] = material::imc_from_class(chosen);
}

}  // namespace editing
