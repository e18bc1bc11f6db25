// Input fields on the text screen: a one-line editor at the cursor, and the
// entry of whole and real numbers through it. Keys come from the keyboard one
// at a time without echo; the field is drawn in the colours in force at the
// call.
#pragma once

#include <string>

#include "platform/io.h"

namespace console {

// Edits a field of `width` cells (1..255) at the cursor holding at most
// `max_length` characters (1..255); values outside are brought into range.
// The field is blanked first and starts empty.
//
// Keys: Enter sets `text` to what was typed and `aborted` to false;
// control-C sets `aborted` and leaves `text` alone; Backspace and Left arrow
// take back the last character; Home and Del clear the field. Any other
// character, control characters included, is appended while there is room
// and dropped silently when the field is full. Bell (7) and line feed (10)
// are kept in the text but drawn as blanks, since the console would act on
// them. Extended keys other than Left, Home and Del are ignored.
void read_line_field(platform::Io& io, std::string& text, int width, int max_length,
                     bool& aborted);

// A whole number from `low` to `high` (taken as `low` when below it), typed
// in a 10-character field at the cursor. An entry that does not convert (see
// parse_real), has a fractional part, lies outside low..high or outside
// -32768..32767 is erased and the field waits again. "3.0" and "3E0" are
// the whole number 3. On control-C `aborted` is set and the result is 0.
int read_integer(platform::Io& io, int low, int high, bool& aborted);

// A real number typed in a 10-character field at the cursor; an entry that
// does not convert is erased and the field waits again. On control-C
// `aborted` is set and the result is 0.
double read_real(platform::Io& io, bool& aborted);

}  // namespace console
