#include "linesort/file_name_field.h"

#include "linesort/error_exit.h"
#include "linesort/output_name.h"
#include "platform/files.h"

namespace linesort {
namespace {

constexpr int kWidth = static_cast<int>(kFileNameCapacity);
constexpr int kLastIndex = kWidth - 1;  // typing stops here
constexpr int kScreenWidth = platform::Console::kWidth;

// Keys as the field sees them: an extended key is its scan code less 128.
enum FieldKey {
  ctrl_a = 1, ctrl_c = 3, ctrl_d = 4, ctrl_f = 6, ctrl_g = 7, backspace = 8, enter = 13,
  ctrl_s = 19, ctrl_y = 25, escape = 27,
  left = platform::key_left - 128, right = platform::key_right - 128,
  home = platform::key_home - 128, end = platform::key_end - 128, del = platform::key_del - 128,
};

// Where the field's characters stand on the screen. A field that starts
// far right runs on into the next row, as written text does.
class FieldView {
 public:
  explicit FieldView(platform::Console& console)
      : console_(console),
        origin_((console.cursor_screen_y() - 1) * kScreenWidth + console.cursor_screen_x() - 1) {}

  void go_to(int index) {
    const int at = origin_ + index;
    console_.gotoxy(at % kScreenWidth + 1, at / kScreenWidth + 1);
  }

  // Blanks the field from `index` to its end. The field is the last thing
  // on its rows, so clearing each row to its end does it.
  void blank_from(int index) {
    while (index < kWidth) {
      go_to(index);
      console_.clreol();
      index += kScreenWidth - (origin_ + index) % kScreenWidth;
    }
  }

  // Shows the text from `index` on, and blanks the field behind it.
  void show_from(const std::string& text, int index) {
    go_to(index);
    console_.write(std::string_view(text).substr(static_cast<std::size_t>(index)));
    blank_from(static_cast<int>(text.size()));
  }

 private:
  platform::Console& console_;
  int origin_;
};

}  // namespace

void beep(platform::Console& console) { console.write("\a"); }

FieldEnd edit_file_name(platform::Io& io, std::string& text, FieldMode mode) {
  platform::Console& console = io.console;
  if (text.size() > kFileNameCapacity) text.resize(kFileNameCapacity);
  FieldView view(console);
  view.show_from(text, 0);
  int cursor = 0;
  bool first_key = true;

  for (;;) {
    view.go_to(cursor);
    int key = io.keyboard.read_key();
    if (key == 0) key = io.keyboard.read_key() - 128;
    const bool replaces_text = first_key;
    first_key = false;
    const int size = static_cast<int>(text.size());
    const int last_position = size < kLastIndex ? size : kLastIndex;

    if (key >= 32 && key <= 126) {
      if (cursor >= kLastIndex) {
        beep(console);
        continue;
      }
      if (replaces_text) {
        text.erase(static_cast<std::size_t>(cursor));
        view.blank_from(cursor);
      }
      if (text.size() == kFileNameCapacity) text.pop_back();
      text.insert(static_cast<std::size_t>(cursor), 1, static_cast<char>(key));
      view.show_from(text, cursor);
      ++cursor;
      continue;
    }

    switch (key) {
      case ctrl_c:
        error_exit(console, "Program terminated by user");
      case enter:
      case escape:
        if (key == enter && mode == FieldMode::must_exist && !platform::file_readable(text)) {
          beep(console);
          break;
        }
        view.blank_from(size);
        view.go_to(size);
        console.writeln();
        return key == enter ? FieldEnd::enter : FieldEnd::escape;
      case left:
      case ctrl_s:
        if (cursor > 0) --cursor;
        break;
      case right:
      case ctrl_d:
        if (cursor < last_position) ++cursor;
        break;
      case home:
      case ctrl_a:
        cursor = 0;
        break;
      case end:
      case ctrl_f:
        cursor = last_position;
        break;
      case del:
      case ctrl_g:
        if (cursor < size) {
          text.erase(static_cast<std::size_t>(cursor), 1);
          view.show_from(text, cursor);
        }
        break;
      case backspace:
        if (cursor > 0) {
          --cursor;
          text.erase(static_cast<std::size_t>(cursor), 1);
          view.show_from(text, cursor);
        }
        break;
      case ctrl_y:
        text.erase(static_cast<std::size_t>(cursor));
        view.blank_from(cursor);
        break;
      default:
        break;  // any other key does nothing
    }
  }
}

}  // namespace linesort
