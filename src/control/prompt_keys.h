// How the menus and prompts of the map program read their keys.
#pragma once

#include <string_view>

#include "material/data_files.h"
#include "platform/io.h"

namespace control {

inline constexpr int kControlC = 3;

// One key press. An extended key (arrows, Home, function keys, ...) comes
// from the keyboard as 0 followed by its scan code; both are read here, so a
// prompt never leaves a scan code behind for the next one to take as a key.
struct KeyPress {
  int code = 0;  // the key's code, or the scan code of an extended key
  bool extended = false;
};

KeyPress read_key_press(platform::Io& io);

// Reads key presses until one whose code is in `accepted` (compared as
// typed, so "YNyn" takes both cases) and returns it. Control-C ends the
// program at once with exit code 0. Other keys, extended keys included, are
// ignored without a message.
char read_choice(platform::Io& io, std::string_view accepted);

// Clears the prompt row (on black), writes `text` there in white and reads
// a choice as read_choice does; the text colour is yellow again afterwards.
char ask_on_prompt_row(platform::Io& io, std::string_view text, std::string_view accepted);

// The "PRESS ANY KEY TO CONTINUE" prompt in white on the prompt row, then
// one key press; control-C ends the program with exit code 0. The text
// colour is yellow again afterwards. Returns the key.
KeyPress press_any_key(platform::Io& io);

// The question of a save that finds a key changed both by this session and
// by another program (material::set_conflict_question), on the prompt row:
// Y keeps this session's value, N the other program's.
material::ConflictQuestion conflict_question_on_prompt_row(platform::Io io);

}  // namespace control
