/*
 * Keeps the 80 by 25 cell buffer, window, cursor and attribute; each operation changes the cells
 * first and then tells the Display which region changed. The cursor and window are stored in
 * screen coordinates, and gotoxy and wherex convert from and to window-relative ones. Writing,
 * wrapping and scrolling all stay inside the window.
 */
#include "platform/console.h"

namespace platform {

Console::Console() { cells_.fill(Cell{}); }

void Console::window(int left, int top, int right, int bottom) {
  // All four edges must lie on the screen with left <= right and top <= bottom; otherwise the old
  // window and cursor stay as they are.
  if (left < 1 || top < 1 || right > kWidth || bottom > kHeight || left > right ||
      top > bottom)
    return;
  window_ = Rect{left, top, right, bottom};
  gotoxy(1, 1);
}

void Console::gotoxy(int x, int y) {
  int sx = window_.left + x - 1;
  int sy = window_.top + y - 1;
  // Positions past the window's right or bottom edge are dropped: in window (10,5,20,8),
  // gotoxy(11,1) gives sx 20 and is kept, while gotoxy(12,1) gives 21 and is ignored.
  if (x < 1 || y < 1 || sx > window_.right || sy > window_.bottom) return;
  cursor_x_ = sx;
  cursor_y_ = sy;
  if (display_) display_->cursor_moved(*this);
}

// The foreground takes bits 0..3, bit 4 of colour becomes blink bit 7, and the background bits
// 4..6 are kept; e.g. colour 30 (0x1E) gives foreground 14 with blink.
void Console::text_color(int colour) {
  // Colours above 15 blink on the PC; the blink bit is kept.
  attr_ = static_cast<unsigned char>((attr_ & 0x70) | (colour & 0x0F) | (colour & 0x10 ? 0x80 : 0));
}

void Console::text_background(int colour) {
  // Only three bits fit the background, so colour 9 gives background 1; the 0x8F mask keeps the
  // foreground and blink bits.
  attr_ = static_cast<unsigned char>((attr_ & 0x8F) | ((colour & 0x07) << 4));
}

void Console::clear_rows(int top, int bottom, int left, int right) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) at(x, y) = Cell{' ', attr_};
}

void Console::clrscr() {
  clear_rows(window_.top, window_.bottom, window_.left, window_.right);
  // The cursor is set directly without cursor_moved; the display hears window_cleared instead.
  cursor_x_ = window_.left;
  cursor_y_ = window_.top;
  if (display_) display_->window_cleared(*this);
}

void Console::clreol() {
  clear_rows(cursor_y_, cursor_y_, cursor_x_, window_.right);
  if (display_) display_->rows_changed(*this, cursor_y_, cursor_y_);
}

void Console::scroll_up(int top, int bottom) {
  // Each row takes the one below it, within the window's columns only; the bottom row is then
  // blanked in the current attribute.
  for (int y = top; y < bottom; ++y)
    for (int x = window_.left; x <= window_.right; ++x) at(x, y) = at(x, y + 1);
  clear_rows(bottom, bottom, window_.left, window_.right);
}

void Console::scroll_down(int top, int bottom) {
  // Copying runs from the bottom up, so no row is overwritten before it has been copied down.
  for (int y = bottom; y > top; --y)
    for (int x = window_.left; x <= window_.right; ++x) at(x, y) = at(x, y - 1);
  clear_rows(top, top, window_.left, window_.right);
}

void Console::insline() {
  // The cursor row and the rows below it move down one row, and the window's last row is lost.
  scroll_down(cursor_y_, window_.bottom);
  if (display_) display_->rows_changed(*this, cursor_y_, window_.bottom);
}

void Console::delline() {
  scroll_up(cursor_y_, window_.bottom);
  if (display_) display_->rows_changed(*this, cursor_y_, window_.bottom);
}

void Console::line_feed() {
  // On the window's bottom row, the window scrolls and the cursor stays where it is.
  if (cursor_y_ < window_.bottom) {
    ++cursor_y_;
  } else {
    scroll_up(window_.top, window_.bottom);
    if (display_) display_->rows_changed(*this, window_.top, window_.bottom);
  }
}

void Console::write(std::string_view text) {
  // Runs of printable text go to the display as one piece.
  int run_x = cursor_x_, run_y = cursor_y_, run_length = 0;
  auto flush = [&] {
    if (run_length > 0 && display_) display_->text_written(*this, run_x, run_y, run_length);
    run_length = 0;
  };
  for (unsigned char c : text) {
    switch (c) {
      case '\r':
        flush();
        cursor_x_ = window_.left;
        break;
      case '\n':
        flush();
        line_feed();
        break;
      case 8:
        flush();
        // Backspace stops at the window's left edge and does not erase the cell.
        if (cursor_x_ > window_.left) --cursor_x_;
        if (display_) display_->cursor_moved(*this);
        break;
      case 7:
        flush();
        if (display_) display_->bell();
        break;
      default:
        if (run_length == 0) {
          run_x = cursor_x_;
          run_y = cursor_y_;
        }
        at(cursor_x_, cursor_y_) = Cell{c, attr_};
        ++run_length;
        // At the right edge, the character is written and the run is flushed before the wrap; in a
        // full-width window, 80 characters from column 1 fill one row and leave the cursor at
        // column 1 of the next.
        if (cursor_x_ < window_.right) {
          ++cursor_x_;
        } else {
          flush();
          cursor_x_ = window_.left;
          line_feed();
        }
    }
  }
  flush();
}

void Console::writeln(std::string_view text) {
  write(text);
  // writeln moves to the left edge and line-feeds itself, so after the text the display gets one
  // line_ended call.
  cursor_x_ = window_.left;
  line_feed();
  if (display_) display_->line_ended(*this);
}

std::string Console::row_text(int y, int from, int to) const {
  std::string s;
  // row_text reads through cell(), which does no clipping, so `from`, `to` and y must lie on the
  // screen.
  for (int x = from; x <= to; ++x) s += static_cast<char>(cell(x, y).ch);
  return s;
}

}  // namespace platform
