// The edit field in which a file name is typed: 66 characters at the
// cursor, with the PC's editing keys and their WordStar equivalents.
#pragma once

#include <string>

#include "platform/io.h"

namespace linesort {

enum class FieldMode {
  must_exist,  // Enter is taken only for a file that can be read
  free,        // Enter is always taken
};

enum class FieldEnd { enter, escape };

// Edits `text` (shown first; typing a character as the first key replaces
// it) until Enter or Escape, then ends the line. Control-C ends the program.
FieldEnd edit_file_name(platform::Io& io, std::string& text, FieldMode mode);

// A short tone for a key that is refused.
void beep(platform::Console& console);

}  // namespace linesort
