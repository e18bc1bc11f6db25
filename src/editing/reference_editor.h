// The full-screen editor of a reference text: the 19 rows of 61 characters
// fill screen rows 4..22 between the frame's sides, one cell per character.
// Typing overwrites; there is no insert mode and no joining of lines.
#pragma once

#include "material/data_set.h"
#include "platform/io.h"

namespace editing {

// Edits `text` in place until Alt-W or Alt-Q, then sets its last-row index
// to the last row holding a non-blank character (0 when all are blank) and
// gives back the standard text window. Control-C ends the program.
void edit_reference_text(platform::Io& io, material::ReferenceText& text);

// The character a text cell is drawn with: the controls the console would
// act on (bell, backspace, line feed, carriage return) show as blanks.
char shown_character(char c);

}  // namespace editing
