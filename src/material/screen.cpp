/*
 * Writes status text on the message row of the text screen.
 */
#include "material/screen.h"

#include <string>

namespace material {

void show_message(platform::Console& console, int colour, std::string_view text) {
  console.text_color(colour);
  console.text_background(platform::black);
  console.gotoxy(1, kMessageRow);
  // 61 blanks wipe the previous message first.
  console.write(std::string(61, ' '));
  console.gotoxy(1, kMessageRow);
  console.write(text);
}

}  // namespace material
