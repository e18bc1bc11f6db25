/*
 * Shows a material's reference text under a titled screen and runs its edit loop. After a yes to
 * editing, the text editor and a redisplay alternate until the user answers that editing is
 * finished. Only then is a save offered, which writes the references through the context's
 * references file. Declining the save leaves the edit in memory only.
 */
#include "editing/reference_screen.h"

#include <string>

#include "editing/data_lines.h"
#include "editing/prompts.h"
#include "editing/reference_editor.h"

namespace editing {

void show_reference_screen(EditContext& context, const material::MaterialDataSet& data) {
  platform::Console& console = context.io.console;
  open_screen(context, "  REFERENCE DESCRIPTION FOR " + context.material_name);
  console.text_color(platform::light_grey);
  console.gotoxy(1, 4);
  // Element 0 is not part of the text; the other 1159 fill rows 4..22.
  std::string shown(data.reference.cells.begin() + 1, data.reference.cells.end());
  // Each cell goes through shown_character before the text is written as one string, so the stored
  // cells themselves are not altered.
  for (char& c : shown) c = shown_character(c);
  console.write(shown);
}

void edit_references(EditContext& context, material::MaterialDataSet& data) {
  show_reference_screen(context, data);
  if (ask_edit_yes(context)) {
    // The do-while runs the editor at least once after a yes, and redisplays after every round so
    // the finished prompt sees the current text.
    do {
      edit_reference_text(context.io, data.reference);
      show_reference_screen(context, data);
    } while (!is_yes(ask_finished(context)));
    if (is_yes(ask_save(context)))
      material::save_references(context.io.console, context.files.references, data.reference,
                                context.material_name, context.diagnostic_file);
  }
  // Whatever the answers, the background is reset to black and the cursor is left on row 2; the
  // test that declines the save checks that wherey is 2.
  context.io.console.text_background(platform::black);
  context.io.console.gotoxy(1, 2);
}

}  // namespace editing
