/*
 * Builds the real System from the standard streams and takes it down again. open_system chooses
 * terminal or stream mode from whether standard output and standard input are terminals, and wires
 * the display, graphics view and resize repaint into the console and keyboard. close_system undoes
 * this, prints the remaining screen text after a failed end, and then writes out the held copies.
 * The two share hold_copies and held_copies, so copies made between the calls wait until the
 * terminal is given back.
 */
#include "platform/io.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp437.h"
#include "platform/graphics_display.h"
#include "platform/terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

// A resize garbles what the terminal shows: the picture, when graphics are
// on, else the text screen, is painted afresh.
class ScreenRepaint : public ResizeHandler {
 public:
  ScreenRepaint(const Console& console, TerminalDisplay& display, TerminalGraphicsView& view)
      : console_(console), display_(display), view_(view) {}
  void resized() override {
    // The graphics view is tried first, and only when its repaint reports false is the text screen
    // cleared and redrawn from the console.
    if (!view_.repaint()) display_.repaint_cleared(console_);
  }

 private:
  const Console& console_;
  TerminalDisplay& display_;
  TerminalGraphicsView& view_;
};

// Copies for standard error held while a terminal shows the screen.
bool hold_copies = false;
std::vector<std::string> held_copies;

bool same_file(int a, int b) {
  struct stat first {}, second {};
  if (fstat(a, &first) != 0 || fstat(b, &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void write_to_standard_error(const std::string& line) {
  // The same device and inode means the message already reaches that file once, so no second copy
  // is written.
  if (same_file(STDOUT_FILENO, STDERR_FILENO)) return;
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

bool smaller_than_screen(int fd) {
  struct winsize size {};
  // An unknown size, from a failed query or a width of 0, counts as large enough, so the screen is
  // kept.
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return false;
  return size.ws_col < Console::kWidth || size.ws_row < TerminalDisplay::kLeastRows;
}

}  // namespace

void copy_to_standard_error(const std::string& line) {
  if (hold_copies)
    held_copies.push_back(line);
  else
    write_to_standard_error(line);
}

std::unique_ptr<System> open_system(const ScreenNeeds& needs) {
  // A full disk and the file-size limit end a save the same way: as a write
  // error, with the data file as it was.
  std::signal(SIGXFSZ, SIG_IGN);
  auto system = std::make_unique<System>();
  system->terminal_output = isatty(STDOUT_FILENO);
  // Only an optional screen falls back to stream mode; otherwise the size is left to
  // TerminalDisplay, which is given too_small_lead.
  if (system->terminal_output && needs.optional && smaller_than_screen(STDOUT_FILENO)) {
    system->terminal_output = false;
    std::fprintf(stderr, "%s: the terminal is smaller than %dx%d; running without screens\n",
                 program_invocation_short_name, Console::kWidth, TerminalDisplay::kLeastRows);
    std::fflush(stderr);
  }
  // Set after the size test, so the fallback notice above is written at once and copies are held
  // only while the screen owns standard output.
  hold_copies = system->terminal_output;
  system->terminal_input = isatty(STDIN_FILENO);
  if (system->terminal_output) {
    auto display = std::make_unique<TerminalDisplay>(STDOUT_FILENO, needs.too_small_lead);
    auto view = std::make_unique<TerminalGraphicsView>(STDOUT_FILENO, system->console, *display);
    system->resize_handler = std::make_unique<ScreenRepaint>(system->console, *display, *view);
    system->graphics.set_view(view.get());
    // Moving the unique_ptrs leaves the objects in place, so the references held by ScreenRepaint
    // and graphics stay valid.
    system->graphics_view = std::move(view);
    system->display = std::move(display);
    watch_resizes();
  } else {
    system->display = std::make_unique<StreamDisplay>();
  }
  system->console.set_display(system->display.get());
  // In stream mode resize_handler is null, so the byte source passes on no resizes.
  system->key_bytes = std::make_unique<FdByteSource>(STDIN_FILENO, system->resize_handler.get());
  if (system->terminal_input) enter_raw_keys(STDIN_FILENO);
  system->keyboard = std::make_unique<DecodingKeyboard>(*system->key_bytes, system->terminal_input);
  system->clock = std::make_unique<SystemClock>(system->terminal_output);
  return system;
}

std::string screen_text(const Console& console) {
  std::vector<std::string> rows;
  for (int y = 1; y <= Console::kHeight; ++y) {
    std::string row = console.row_text(y);
    // An all-blank row gives npos, and npos + 1 wraps to 0, so the whole row is erased and it
    // becomes empty.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  // Blank rows are trimmed only at the ends; for example, rows 1–2 blank, 3 text and 4–24 blank
  // give first 2 and last 3, and blank rows inside are kept.
  size_t first = 0, last = rows.size();
  while (first < last && rows[first].empty()) ++first;
  while (last > first && rows[last - 1].empty()) --last;
  std::string text;
  for (size_t i = first; i < last; ++i) text += cp437_to_utf8(rows[i]) + "\n";
  return text;
}

void close_system(System& system, int exit_code) {
  system.graphics.close();
  // Taken before close(), so the answer describes the screen the user last saw.
  bool screen_shown = system.display->shows_screen();
  system.display->close();
  if (screen_shown && exit_code != 0) {
    std::string text = screen_text(system.console);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  restore_terminal();
  // Cleared only after restore_terminal, so the held lines land on the restored terminal, and any
  // later copy goes straight out.
  hold_copies = false;
  for (const std::string& line : held_copies) write_to_standard_error(line);
  held_copies.clear();
}

}  // namespace platform
