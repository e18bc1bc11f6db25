// The two ways the console reaches the user: a real terminal, drawn with
// ANSI sequences on its alternate screen, and a plain text stream.
#pragma once

#include <string>
#include <utility>

#include "platform/console.h"

namespace platform {

// Plain text in write order: a line end, or text written on another row than
// the text before it, gives a line break; positioning, colours and clearing
// are not shown. PC characters come out as UTF-8.
class StreamDisplay : public Display {
 public:
  // Appends to `out` when given, else writes to standard output.
  explicit StreamDisplay(std::string* out = nullptr) : out_(out) {}
  ~StreamDisplay() override { finish(); }
  void text_written(const Console& console, int x, int y, int length) override;
  void line_ended(const Console& console) override;
  void rows_changed(const Console&, int, int) override {}
  void window_cleared(const Console&) override {}
  void cursor_moved(const Console&) override {}
  void bell() override {}
  void close() override { finish(); }
  // Ends an unfinished line.
  void finish();

 private:
  void emit(const std::string& text);
  std::string* out_;
  bool line_open_ = false;
  int row_ = 0;
};

// A terminal: plain lines until the program first clears the screen, then
// the whole 80 by 25 screen on the terminal's alternate screen. A terminal
// of 24 rows shows the 24 rows that hold the cursor: all but the bottom one
// (the frame's lower edge) while the cursor is above it. A smaller one is
// refused with a message and exit code kTerminalTooSmall; `too_small_lead`
// goes before that message (korv's "Graphics init error: ").
class TerminalDisplay : public Display {
 public:
  static constexpr int kLeastRows = 24;
  // As when the graphics screen cannot be started: the program has no
  // screen to show.
  static constexpr int kTerminalTooSmall = 6;

  explicit TerminalDisplay(int fd, std::string too_small_lead = "")
      : fd_(fd), lines_(nullptr), too_small_lead_(std::move(too_small_lead)) {}
  ~TerminalDisplay() override;
  void text_written(const Console& console, int x, int y, int length) override;
  void line_ended(const Console& console) override;
  void rows_changed(const Console& console, int top, int bottom) override;
  void window_cleared(const Console& console) override;
  void cursor_moved(const Console& console) override;
  void bell() override;
  void close() override { leave_screen(); }
  // Leaves the alternate screen; the terminal shows what it showed before.
  void leave_screen();
  // Paints the whole text screen afresh, after something else (the graphics
  // picture) has drawn on the terminal.
  void repaint(const Console& console);
  // Clears the terminal and paints the whole text screen: after a resize,
  // which leaves the terminal's picture of it garbled.
  void repaint_cleared(const Console& console);
  bool shows_screen() const override { return on_screen_; }

 private:
  void paint(const Console& console, int x, int y, int length, std::string& out);
  void paint_all(const Console& console, std::string& out);
  void place_cursor(const Console& console, std::string& out);
  // Moves the view to the cursor's row; true when it moved.
  bool follow_cursor(const Console& console);
  void send(const std::string& text);
  int fd_;
  StreamDisplay lines_;
  std::string too_small_lead_;
  std::string pending_;
  bool on_screen_ = false;
  int last_attr_ = -1;
  int shown_rows_ = Console::kHeight;  // rows of the console the terminal shows
  int top_ = 1;                        // the first of them
};

// The ANSI SGR parameters for a PC attribute, e.g. "0;93;44".
std::string ansi_colours(int attr);

}  // namespace platform
