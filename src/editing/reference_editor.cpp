/*
 * Full-screen overwrite editor for a reference text. edit_reference_text reads each key and maps
 * it to an Action through one of two tables, one for character codes and one for extended keys by
 * scan code. Editor::apply then changes the text cells and the screen together. The editor keeps
 * one position c_, counted from 1 across rows of kColumns cells. After every action the position
 * is pulled back into 1..kLastPosition and the screen cursor is placed on it. The window covers
 * the text area during the loop and is restored before last_row is recomputed.
 */
#include "editing/reference_editor.h"

#include <algorithm>
#include <string>

#include "console/frame.h"
#include "editing/prompts.h"
#include "material/screen.h"

namespace editing {
namespace {

using material::ReferenceText;

constexpr int kRows = ReferenceText::kRows;
constexpr int kColumns = ReferenceText::kColumns;
constexpr int kLastRow = kRows - 1;
// The cursor never reaches the window's last cell (row 18, column 61):
// writing a character there would scroll the window.
constexpr int kLastPosition = kRows * kColumns - 1;  // 1158
// Tab steps are taken modulo this; apply turns any position at or past it, or at 0 or below, into
// kLastPosition.
constexpr int kTabWrap = kRows * kColumns;           // 1159

enum class Action {
  none, type, forward, back, up, down, row_start, row_end, next_row, tab, text_start,
  text_end, rub_out, delete_character, insert_row, delete_row, finish,
};

struct Binding {
  int code;
  Action action;
};

// Keys with a character code of their own. Printable characters (32..126)
// are typed; every other code not listed does nothing. Control-C never
// gets here: reading it ends the program.
constexpr Binding kCharacterKeys[] = {
    {4, Action::forward},            // Ctrl-D
    {19, Action::back},              // Ctrl-S
    {5, Action::up},                 // Ctrl-E
    {24, Action::down},              // Ctrl-X
    {1, Action::row_start},          // Ctrl-A
    {6, Action::row_end},            // Ctrl-F
    {13, Action::next_row},          // Enter
    {9, Action::tab},                // TAB
    {8, Action::rub_out},            // Backspace
    {7, Action::delete_character},   // Ctrl-G
    {25, Action::delete_row},        // Ctrl-Y
};

// Extended keys by scan code; one not listed moves the cursor forward.
constexpr Binding kExtendedKeys[] = {
    {platform::key_right, Action::forward},
    {platform::key_left, Action::back},
    {platform::key_up, Action::up},
    {platform::key_down, Action::down},
    {platform::key_home, Action::row_start},
    {platform::key_end, Action::row_end},
    {platform::key_ctrl_page_up, Action::text_start},
    {platform::key_ctrl_page_down, Action::text_end},
    {platform::key_del, Action::delete_character},
    {platform::key_ins, Action::insert_row},
    {platform::key_alt_d, Action::delete_row},
    {platform::key_alt_w, Action::finish},
    {platform::key_alt_q, Action::finish},
};

// Linear search where the first match wins; the fallback differs by table: forward for extended
// keys, none for character codes.
template <std::size_t N>
Action find_action(const Binding (&table)[N], int code, Action otherwise) {
  for (const Binding& binding : table)
    if (binding.code == code) return binding.action;
  return otherwise;
}

// Positions count from 1: 61 is row 0, column 61; 62 is row 1, column 1; 1158 is row 18, column
// 60.
int row_of(int c) { return (c - 1) / kColumns; }
int column_of(int c) { return (c - 1) % kColumns + 1; }
int position(int row, int column) { return row * kColumns + column; }

// Holds the cursor position and keeps text_ and the console in step for every action.
class Editor {
 public:
  Editor(platform::Console& console, ReferenceText& text) : console_(console), text_(text) {}

  // Applies one key's action; false when editing ends.
  bool apply(Action action, int key) {
    // Taken before the action, so row-based moves use the row the cursor was on when the key came.
    const int row = row_of(c_);
    const int column = column_of(c_);
    switch (action) {
      case Action::none: break;
      case Action::type:
        // Cells are indexed by the position itself.
        text_.cells[c_] = static_cast<char>(key);
        console_.write(std::string(1, static_cast<char>(key)));
        ++c_;
        break;
      case Action::forward: ++c_; break;
      case Action::back: c_ = std::max(c_ - 1, 1); break;
      // Up and Down wrap between rows 0 and 18 and keep the column; row 18, column 61 would be
      // 1159, which the clamp below pulls back to 1158.
      case Action::up: c_ = position(row == 0 ? kLastRow : row - 1, column); break;
      case Action::down: c_ = position(row == kLastRow ? 0 : row + 1, column); break;
      case Action::row_start: c_ = position(row, 1); break;
      case Action::row_end: c_ = position(row, kColumns); break;
      case Action::next_row: c_ = position(row == kLastRow ? 0 : row + 1, 1); break;
      // From 1156, (1160 % 1159) gives 1; from 1155 it gives 0, which the clamp turns into 1158.
      case Action::tab: c_ = (c_ + 4) % kTabWrap; break;
      case Action::text_start: c_ = 1; break;
      case Action::text_end: c_ = kLastPosition; break;
      case Action::rub_out:
        // At position 1 nothing is blanked and the cursor stays.
        if (c_ > 1) {
          text_.cells[c_] = ' ';
          // The blank is shown too, so the screen never holds a character
          // the text has lost.
          console_.write(" ");
          --c_;
        }
        break;
      case Action::delete_character: delete_character(row, column); break;
      case Action::insert_row: insert_row(row); break;
      case Action::delete_row: delete_row(row); break;
      case Action::finish: return false;
    }
    if (c_ >= kTabWrap || c_ <= 0) c_ = kLastPosition;
    // Coordinates are relative to the text window, whose first line is text row 0.
    console_.gotoxy(column_of(c_), row_of(c_) + 1);
    return true;
  }

 private:
  // Shifts the rest of the row left from the cursor's column and blanks column 61; the cursor
  // position itself does not change.
  void delete_character(int row, int column) {
    for (int k = column; k < kColumns; ++k) text_.at(row, k) = text_.at(row, k + 1);
    text_.at(row, kColumns) = ' ';
    // The window's last cell is left alone: writing there would scroll.
    const int last = row == kLastRow ? kColumns - 1 : kColumns;
    std::string shown;
    for (int k = column; k <= last; ++k) shown += shown_character(text_.at(row, k));
    // Writing moves the screen cursor; apply's gotoxy puts it back.
    console_.write(shown);
  }

  void insert_row(int row) {
    // Rows shift down from the cursor's row and row 18 is lost; insline does the same on screen.
    for (int r = kLastRow; r > row; --r) copy_row(r - 1, r);
    blank_row(row);
    console_.gotoxy(1, row + 1);
    console_.insline();
    c_ = position(row, 1);
  }

  void delete_row(int row) {
    // Rows below shift up and row 18 becomes blank; delline mirrors this on screen.
    for (int r = row; r < kLastRow; ++r) copy_row(r + 1, r);
    blank_row(kLastRow);
    console_.gotoxy(1, row + 1);
    console_.delline();
    c_ = position(row, 1);
  }

  void copy_row(int from, int to) {
    for (int k = 1; k <= kColumns; ++k) text_.at(to, k) = text_.at(from, k);
  }
  void blank_row(int row) {
    for (int k = 1; k <= kColumns; ++k) text_.at(row, k) = ' ';
  }

  platform::Console& console_;
  ReferenceText& text_;
  int c_ = 1;
};

// Scans rows 18 down to 1; row 0 is never examined, so text only in row 0 and an all-blank text
// both give 0.
int last_written_row(const ReferenceText& text) {
  for (int row = kLastRow; row >= 1; --row)
    for (int k = 1; k <= kColumns; ++k)
      if (text.at(row, k) != ' ') return row;
  return 0;
}

}  // namespace

char shown_character(char c) {
  // Codes 7, 8, 10 and 13 are bell, backspace, line feed and carriage return.
  return c == 7 || c == 8 || c == 10 || c == 13 ? ' ' : c;
}

void edit_reference_text(platform::Io& io, ReferenceText& text) {
  platform::Console& console = io.console;
  material::show_message(console, platform::white,
                         "  Use the cursor keys,     Finish with \"Alt-W\".    ");
  console.text_color(platform::yellow);
  // Columns 10..70 and rows 4..22 hold the 61 by 19 text, so apply's coordinates address cells
  // directly.
  console.window(10, 4, 70, 22);

  Editor editor(console, text);
  for (;;) {
    // Control-C ends the program here, before any action.
    const int key = read_key(io);
    Action action;
    if (key == 0) {
      // A 0 is followed by the scan code, which is read raw; an unlisted scan code moves the
      // cursor forward.
      action = find_action(kExtendedKeys, io.keyboard.read_key(), Action::forward);
    } else if (key >= 32 && key <= 126) {
      action = Action::type;
    } else {
      action = find_action(kCharacterKeys, key, Action::none);
    }
    if (!editor.apply(action, key)) break;
  }

  // Gives back the standard window before last_row is computed.
  console::standard_window(console);
  text.last_row = last_written_row(text);
}

}  // namespace editing
