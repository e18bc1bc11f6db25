#include "editing/prompts.h"

#include <functional>
#include <string>

#include "console/line_input.h"
#include "material/catalogue.h"
#include "material/screen.h"
#include "platform/process.h"

namespace editing {
namespace {

constexpr int kControlC = 3;

[[noreturn]] void quit() { throw platform::ProgramExit{0}; }

// Clears the message row and asks until a key of `keys` comes. An extended
// key counts by its scan code only when `scan_codes` is set; otherwise it is
// passed over whole. `colour` -1 keeps the colour in force.
char ask(EditContext& context, std::string_view prompt, std::string_view keys, bool scan_codes,
         int colour) {
  platform::Console& console = context.io.console;
  console.text_background(platform::black);
  console.gotoxy(1, material::kMessageRow);
  console.write(std::string(61, ' '));
  for (;;) {
    if (colour >= 0) console.text_color(colour);
    console.gotoxy(1, material::kMessageRow);
    console.write(prompt);
    int key = read_key(context.io);
    if (key == 0) {
      // The scan code is read raw: an extended key whose code happens to
      // be 3 is not control-C.
      const int scan = context.io.keyboard.read_key();
      if (!scan_codes) continue;
      key = scan;
    }
    if (is_one_of(static_cast<char>(key), keys)) {
      context.last_key = static_cast<char>(key);
      console.text_color(platform::yellow);
      return context.last_key;
    }
  }
}

}  // namespace

int read_key(platform::Io& io) {
  const int key = io.keyboard.read_key();
  if (key == kControlC) quit();
  return key;
}

int read_line_number(platform::Io& io, int low, int high) {
  bool aborted = false;
  const int number = console::read_integer(io, low, high, aborted);
  if (aborted) quit();
  return number;
}

double read_value(platform::Io& io) {
  bool aborted = false;
  const double value = console::read_real(io, aborted);
  if (aborted) quit();
  return value;
}

char ask_edit(EditContext& context) {
  return ask(context, context.edit_question, "YyNnHIKMPQ", true, platform::white);
}

bool ask_edit_yes(EditContext& context) {
  char key;
  do {
    key = ask_edit(context);
  } while (!is_yes(key) && !is_no(key));
  return is_yes(key);
}

char ask_save(EditContext& context) {
  if (!material::storable_material_name(context.material_name)) {
    // Saved lines without a name would be read as lines of other
    // materials: the data stays in memory only.
    material::show_message(context.io.console, platform::red,
                           "      NOT SAVED: THIS DATA SET HAS NO NAME.  PRESS A KEY");
    if (read_key(context.io) == 0) context.io.keyboard.read_key();
    context.last_key = 'N';
    context.io.console.text_color(platform::yellow);
    return context.last_key;
  }
  return ask(context, context.save_question, "YyNn", false, platform::white);
}

char ask_finished(EditContext& context) {
  return ask(context, "              FINISHED  EDITING ?   (Y/N) ", "YyNn", false, -1);
}

void edit_until_finished(EditContext& context, const std::function<void()>& edit_line,
                         const std::function<void()>& save) {
  if (!ask_edit_yes(context)) return;
  do {
    edit_line();
  } while (!is_yes(ask_finished(context)));
  if (is_yes(ask_save(context))) save();
}

}  // namespace editing
