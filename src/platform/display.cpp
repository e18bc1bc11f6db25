/*
 * Turns console changes into what the user sees. StreamDisplay writes the text of each change as
 * plain UTF-8 lines. TerminalDisplay hands changes to an inner StreamDisplay until the first
 * window clear, then switches to the terminal's alternate screen and paints rows with cursor
 * addressing and SGR colours. It shows shown_rows_ console rows from top_, and follow_cursor moves
 * that view so the cursor's row lies in it; any move repaints all rows. last_attr_ caches the
 * colour last sent and is set to -1 whenever the terminal's colour state is unknown.
 */
#include "platform/display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace platform {

// With no string given, text goes to standard output and is flushed each time, so it appears
// before the program goes on.
void StreamDisplay::emit(const std::string& text) {
  if (out_) {
    *out_ += text;
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}

// Text on a row other than the last one written starts a new line: 'c' written on row 10 after
// "ab" on row 3 gives "ab\nc". Each cell of the span is turned from its PC byte into UTF-8.
void StreamDisplay::text_written(const Console& console, int x, int y, int length) {
  std::string text;
  if (line_open_ && y != row_) text += '\n';
  for (int i = 0; i < length; ++i) append_utf8(text, console.cell(x + i, y).ch);
  emit(text);
  line_open_ = true;
  row_ = y;
}

// A line end always emits a newline and closes the line, so the next text adds no second break,
// whatever its row.
void StreamDisplay::line_ended(const Console& console) {
  emit("\n");
  line_open_ = false;
  row_ = console.cursor_screen_y();
}

// Ends a line only when text is pending, so close() followed by the destructor gives one newline,
// not two.
void StreamDisplay::finish() {
  if (line_open_) emit("\n");
  line_open_ = false;
}

namespace {
// PC colour order (blue before red) to ANSI colour order.
const int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

std::string ansi_colours(int attr) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  // The low four bits are the foreground, the upper eight of them bright (90s codes); the
  // background is bits 4..6 only. For example, 14 on 1 maps through kAnsiOrder to 93 on 44; the
  // leading 0 resets the blink of an earlier attribute.
  int fg_code = fg < 8 ? 30 + kAnsiOrder[fg] : 90 + kAnsiOrder[fg - 8];
  std::string s = "0;" + std::to_string(fg_code) + ";" + std::to_string(40 + kAnsiOrder[bg]);
  if (attr & 0x80) s += ";5";
  return s;
}

// Destruction leaves the alternate screen, so the terminal gets back its former contents even
// without close().
TerminalDisplay::~TerminalDisplay() { leave_screen(); }

// A terminal that is gone shows nothing whatever is done, so a failed write
// is let go.
void TerminalDisplay::send(const std::string& text) { write_all(fd_, text); }

// Only the row is made relative to the view (1-based from top_); the column is used as is. A
// colour sequence is sent only where a cell's attribute differs from the last one sent.
void TerminalDisplay::paint(const Console& console, int x, int y, int length, std::string& out) {
  if (y < top_ || y >= top_ + shown_rows_) return;  // outside the view
  out += "\x1b[" + std::to_string(y - top_ + 1) + ";" + std::to_string(x) + "H";
  for (int i = 0; i < length; ++i) {
    const Cell& c = console.cell(x + i, y);
    if (c.attr != last_attr_) {
      out += "\x1b[" + ansi_colours(c.attr) + "m";
      last_attr_ = c.attr;
    }
    append_utf8(out, c.ch);
  }
}

void TerminalDisplay::place_cursor(const Console& console, std::string& out) {
  out += "\x1b[" + std::to_string(console.cursor_screen_y() - top_ + 1) + ";" +
         std::to_string(console.cursor_screen_x()) + "H";
}

// Moves top_ as little as needed. With 24 shown rows and top_ 1, the cursor on row 25 gives top 2;
// the cursor back on row 1 gives top 1 again.
bool TerminalDisplay::follow_cursor(const Console& console) {
  const int y = console.cursor_screen_y();
  int top = top_;
  if (y < top)
    top = y;
  else if (y >= top + shown_rows_)
    top = y - shown_rows_ + 1;
  if (top == top_) return false;
  top_ = top;
  return true;
}

void TerminalDisplay::paint_all(const Console& console, std::string& out) {
  for (int y = 1; y <= Console::kHeight; ++y) paint(console, 1, y, Console::kWidth, out);
}

// A view move shifts every shown row, so it repaints them all; otherwise only the written span is
// painted. The cursor is placed last because painting moves it.
void TerminalDisplay::text_written(const Console& console, int x, int y, int length) {
  if (!on_screen_) {
    lines_.text_written(console, x, y, length);
    return;
  }
  std::string out;
  if (follow_cursor(console))
    paint_all(console, out);
  else
    paint(console, x, y, length, out);
  place_cursor(console, out);
  send(out);
}

// On screen the text was already painted, so only the cursor placement of the line end is shown.
void TerminalDisplay::line_ended(const Console& console) {
  if (!on_screen_) {
    lines_.line_ended(console);
    return;
  }
  cursor_moved(console);
}

// Before the screen is taken, row changes are dropped: plain lines have no picture of rows to
// update.
void TerminalDisplay::rows_changed(const Console& console, int top, int bottom) {
  if (!on_screen_) return;
  std::string out;
  if (follow_cursor(console)) {
    paint_all(console, out);
  } else {
    for (int y = top; y <= bottom; ++y) paint(console, 1, y, Console::kWidth, out);
  }
  place_cursor(console, out);
  send(out);
}

// The first clear takes the screen. The size check is skipped when ioctl fails or reports no
// columns; otherwise a terminal under 80 by 24 ends the program. Later clears repaint only the
// window's rows.
void TerminalDisplay::window_cleared(const Console& console) {
  if (!on_screen_) {
    struct winsize size {};
    if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
      if (size.ws_col < Console::kWidth || size.ws_row < kLeastRows) {
        // The open line is ended first, so the message starts on a line of its own.
        lines_.finish();
        std::string message = too_small_lead_ +
                              "This program needs a terminal of at least 80 columns and 24 rows;"
                              " this one has " + std::to_string(size.ws_col) + " by " +
                              std::to_string(size.ws_row) + ".\n";
        send(message);
        throw ProgramExit{kTerminalTooSmall};
      }
      // On 24 rows the view leaves out the bottom row, which holds only
      // the frame's lower edge, unless the cursor is on it.
      shown_rows_ = std::min<int>(size.ws_row, Console::kHeight);
    }
    top_ = 1;
    lines_.finish();
    // Alternate screen, cursor home, screen cleared.
    send("\x1b[?1049h\x1b[H\x1b[2J");
    note_alternate_screen(true);
    on_screen_ = true;
    // The switch leaves the terminal's current colours unknown, so the cache is dropped before
    // every row is painted.
    last_attr_ = -1;
    rows_changed(console, 1, Console::kHeight);
    return;
  }
  rows_changed(console, console.window_rect().top, console.window_rect().bottom);
}

// A view move repaints all rows; otherwise only the cursor sequence is sent.
void TerminalDisplay::cursor_moved(const Console& console) {
  if (!on_screen_) return;
  std::string out;
  if (follow_cursor(console)) paint_all(console, out);
  place_cursor(console, out);
  send(out);
}

void TerminalDisplay::bell() { send("\a"); }

// Other output may have changed the terminal's colour state, so the cached attribute is forgotten
// first.
void TerminalDisplay::repaint(const Console& console) {
  if (!on_screen_) return;
  last_attr_ = -1;
  rows_changed(console, 1, Console::kHeight);
}

void TerminalDisplay::repaint_cleared(const Console& console) {
  if (!on_screen_) return;
  // After a resize: as many rows of the console as the terminal now has
  // (a smaller one shows what fits, around the cursor).
  struct winsize size {};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0)
    shown_rows_ = std::min<int>(size.ws_row, Console::kHeight);
  // The view is worked out afresh for the new row count: top_ goes back to 1, then follow_cursor
  // moves it to the cursor. The colour reset before the clear blanks the terminal in default
  // colours.
  top_ = 1;
  follow_cursor(console);
  send("\x1b[0m\x1b[2J");
  repaint(console);
}

void TerminalDisplay::leave_screen() {
  // Colours are reset before leaving, so the former screen is not shown in the program's last
  // colours.
  if (on_screen_) send("\x1b[0m\x1b[?1049l");
  note_alternate_screen(false);
  on_screen_ = false;
  lines_.finish();
}

}  // namespace platform
