// The yes/no prompts of the edit screens on the message row, and the key
// and number reads of those screens. Control-C at any of them ends the
// program at once (exit code 0), without saving.
#pragma once

#include <functional>
#include <string_view>

#include "editing/edit_screens.h"
#include "platform/io.h"

namespace editing {

// One key; control-C ends the program.
int read_key(platform::Io& io);

// A line number low..high, or a real number, in a number field at the
// cursor; control-C in the field ends the program.
int read_line_number(platform::Io& io, int low, int high);
double read_value(platform::Io& io);

// The context's "EDIT THE DATA ? (Y/N)": Y, y, N, n, or one of H, I, K, M,
// P, Q, typed or as the scan code of Up, PgUp, Left, Right, Down or PgDn.
char ask_edit(EditContext& context);
// ask_edit until the key is Y, y, N or n; true for Y or y.
bool ask_edit_yes(EditContext& context);
// The context's "SAVE THE DATA ? (Y/N)": Y, y, N or n. A data set without a name that
// can be saved (the material menu's "same material" before any was chosen)
// is not asked about: a message says so, a key is awaited, and the answer
// is N.
char ask_save(EditContext& context);
// "FINISHED EDITING ? (Y/N)", in the colour in force: Y, y, N or n.
char ask_finished(EditContext& context);

// The edit loop of a page: ask_edit_yes; on yes `edit_line` until the
// answer to ask_finished is yes, then ask_save, and on yes `save`.
void edit_until_finished(EditContext& context, const std::function<void()>& edit_line,
                         const std::function<void()>& save);

inline bool is_yes(char key) { return key == 'Y' || key == 'y'; }
inline bool is_no(char key) { return key == 'N' || key == 'n'; }
inline bool is_one_of(char key, std::string_view keys) {
  return key != 0 && keys.find(key) != std::string_view::npos;
}

}  // namespace editing
