/*
 * Reads keys for the menus and prompts. read_key_press turns an extended key's leading 0 and scan
 * code into one KeyPress. read_choice loops over those until it gets an accepted key.
 * ask_on_prompt_row and press_any_key draw the prompt row around that read and switch from white
 * back to yellow. conflict_question_on_prompt_row builds a material::ConflictQuestion that puts
 * the save conflict on one prompt row and answers it through ask_on_prompt_row. A plain control-C
 * at any of these reads ends the program with exit_ok.
 */
#include "control/prompt_keys.h"

#include <string>

#include "control/exit_codes.h"
#include "control/screen_layout.h"

namespace control {
namespace {

// The columns of the prompt row inside the frame.
constexpr size_t kPromptWidth = 61;

// Strips blanks at both ends; an empty text or one of blanks alone gives "". For "  1300 ", first
// is 2 and the last non-blank is at 5, so substr(2, 4) gives "1300".
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

KeyPress read_key_press(platform::Io& io) {
  int code = io.keyboard.read_key();
  // A nonzero code is an ordinary key; a 0 announces an extended key, and the next read gives its
  // scan code, so both are taken together here.
  if (code != 0) return {code, false};
  return {io.keyboard.read_key(), true};
}

char read_choice(platform::Io& io, std::string_view accepted) {
  for (;;) {
    KeyPress key = read_key_press(io);
    // Extended keys are skipped before the control-C and accepted tests, so a scan code that
    // equals 3 or an accepted letter never counts as that key.
    if (key.extended) continue;
    if (key.code == kControlC) exit_with_code(exit_ok);
    // The match is by exact character, so a caller that allows both cases lists both, as "YNyn"
    // does.
    if (accepted.find(static_cast<char>(key.code)) != std::string_view::npos)
      return static_cast<char>(key.code);
  }
}

char ask_on_prompt_row(platform::Io& io, std::string_view text, std::string_view accepted) {
  platform::Console& console = io.console;
  blank_row(console, kPromptRow, platform::black);
  console.gotoxy(1, kPromptRow);
  console.text_color(platform::white);
  console.write(std::string(text));
  const char key = read_choice(io, accepted);
  console.text_color(platform::yellow);
  return key;
}

material::ConflictQuestion conflict_question_on_prompt_row(platform::Io io) {
  // The Io is copied into the lambda, which can therefore be called after this function has
  // returned; mutable is needed because ask_on_prompt_row takes the Io by non-const reference.
  return [io](const std::string& what, const std::string& theirs, const std::string& ours) mutable {
    // One row of the frame, the material's name being in the title: a key
    // with both values ("T-melt 1300 ELSEWHERE, 1400 HERE: KEEP HERE (Y/N)? "),
    // the reference text without them.
    const std::string question =
        what.ends_with(" reference text")
            ? std::string("REFERENCE TEXT CHANGED ELSEWHERE TOO: KEEP YOURS (Y/N)? ")
            : what.substr(what.rfind(' ') + 1) + " " + trimmed(theirs) + " ELSEWHERE, " + trimmed(ours) +
                  " HERE: KEEP HERE (Y/N)? ";
    // The key named in the question is the last word of `what`, or all of it when it has no blank;
    // a question longer than the 61 prompt columns is cut at 61 characters.
    const char key = ask_on_prompt_row(io, question.substr(0, kPromptWidth), "YNyn");
    return key == 'Y' || key == 'y';
  };
}

KeyPress press_any_key(platform::Io& io) {
  platform::Console& console = io.console;
  console.text_color(platform::white);
  console.gotoxy(1, kPromptRow);
  console.write("                PRESS ANY KEY TO CONTINUE                    ");
  KeyPress key = read_key_press(io);
  // Unlike read_choice, an extended key is returned here rather than skipped, and only a plain
  // control-C ends the program.
  if (!key.extended && key.code == kControlC) exit_with_code(exit_ok);
  console.text_color(platform::yellow);
  return key;
}

}  // namespace control
