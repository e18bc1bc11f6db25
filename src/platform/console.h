// The text console: an 80 by 25 screen of cells (character, attribute) with a
// current window, cursor and colours. The cell buffer is the truth; a Display
// shows its changes on a real terminal or as a plain text stream.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {

enum Colour {
  black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6,
  light_grey = 7, dark_grey = 8, light_blue = 9, light_green = 10,
  light_cyan = 11, light_red = 12, light_magenta = 13, yellow = 14, white = 15,
};

struct Cell {
  unsigned char ch = ' ';
  unsigned char attr = light_grey;  // background in bits 4..6, foreground 0..3
};

// A rectangle of the screen in 1-based screen coordinates, inclusive.
struct Rect {
  int left = 1, top = 1, right = 80, bottom = 25;
};

class Console;

// What shows the console to the user. The console calls it after it has
// changed its cells, so a display reads the console's state as it now is.
class Display {
 public:
  virtual ~Display() = default;
  // `length` cells from (x, y) (screen coordinates) were written with text.
  virtual void text_written(const Console& console, int x, int y, int length) = 0;
  // A line end (carriage return and line feed) was written.
  virtual void line_ended(const Console& console) = 0;
  // Rows top..bottom changed without text being written (clearing part of
  // a row, scrolling, inserting or deleting lines).
  virtual void rows_changed(const Console& console, int top, int bottom) = 0;
  // The window was cleared: the program has begun to use the whole screen.
  virtual void window_cleared(const Console& console) = 0;
  // The cursor moved by positioning.
  virtual void cursor_moved(const Console& console) = 0;
  virtual void bell() = 0;
  // The program ends: leave the terminal as it was, end an open line.
  virtual void close() {}
  // Whether the whole screen is on show (and would vanish with close()).
  virtual bool shows_screen() const { return false; }
};

class Console {
 public:
  static constexpr int kWidth = 80;
  static constexpr int kHeight = 25;

  Console();
  void set_display(Display* display) { display_ = display; }

  // Window in screen coordinates; the cursor goes to its top left corner.
  // An invalid rectangle is ignored, as the PC console did.
  void window(int left, int top, int right, int bottom);
  Rect window_rect() const { return window_; }

  // Cursor positions are relative to the window, starting at 1.
  void gotoxy(int x, int y);
  int wherex() const { return cursor_x_ - window_.left + 1; }
  int wherey() const { return cursor_y_ - window_.top + 1; }
  int cursor_screen_x() const { return cursor_x_; }
  int cursor_screen_y() const { return cursor_y_; }

  void text_color(int colour);
  void text_background(int colour);  // taken modulo 8
  int text_attr() const { return attr_; }
  void set_text_attr(int attr) { attr_ = static_cast<unsigned char>(attr); }

  void clrscr();
  void clreol();
  void insline();
  void delline();

  // Writes text of the PC character set at the cursor. Carriage return,
  // line feed, backspace and bell act as controls; every other byte is shown.
  void write(std::string_view text);
  void writeln(std::string_view text = {});

  // Gives the terminal back its ordinary screen; later text comes out as
  // plain lines.
  void release_screen() {
    if (display_) display_->close();
  }

  // 1-based screen coordinates.
  const Cell& cell(int x, int y) const { return cells_[(y - 1) * kWidth + (x - 1)]; }
  // The characters of a screen row, columns `from`..`to`.
  std::string row_text(int y, int from = 1, int to = kWidth) const;

 private:
  Cell& at(int x, int y) { return cells_[(y - 1) * kWidth + (x - 1)]; }
  void clear_rows(int top, int bottom, int left, int right);
  void line_feed();
  void scroll_up(int top, int bottom);
  void scroll_down(int top, int bottom);

  std::array<Cell, kWidth * kHeight> cells_;
  Rect window_;
  int cursor_x_ = 1;
  int cursor_y_ = 1;
  unsigned char attr_ = light_grey;
  Display* display_ = nullptr;
};

}  // namespace platform
