#include "platform/io.h"

#include <unistd.h>

#include "platform/cp437.h"
#include "platform/graphics_display.h"
#include "platform/terminal.h"

#include <cstdio>
#include <vector>

namespace platform {

std::unique_ptr<System> open_system() {
  auto system = std::make_unique<System>();
  system->terminal_output = isatty(STDOUT_FILENO);
  system->terminal_input = isatty(STDIN_FILENO);
  if (system->terminal_output) {
    auto display = std::make_unique<TerminalDisplay>(STDOUT_FILENO);
    system->graphics_view =
        std::make_unique<TerminalGraphicsView>(STDOUT_FILENO, system->console, *display);
    system->graphics.set_view(system->graphics_view.get());
    system->display = std::move(display);
  } else {
    system->display = std::make_unique<StreamDisplay>();
  }
  system->console.set_display(system->display.get());
  system->key_bytes = std::make_unique<FdByteSource>(STDIN_FILENO);
  if (system->terminal_input) enter_raw_keys(STDIN_FILENO);
  system->keyboard = std::make_unique<DecodingKeyboard>(*system->key_bytes, system->terminal_input);
  system->clock = std::make_unique<SystemClock>(system->terminal_output);
  return system;
}

std::string screen_text(const Console& console) {
  std::vector<std::string> rows;
  for (int y = 1; y <= Console::kHeight; ++y) {
    std::string row = console.row_text(y);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  size_t first = 0, last = rows.size();
  while (first < last && rows[first].empty()) ++first;
  while (last > first && rows[last - 1].empty()) --last;
  std::string text;
  for (size_t i = first; i < last; ++i) text += cp437_to_utf8(rows[i]) + "\n";
  return text;
}

void close_system(System& system, int exit_code) {
  system.graphics.close();
  bool screen_shown = system.display->shows_screen();
  system.display->close();
  if (screen_shown && exit_code != 0) {
    std::string text = screen_text(system.console);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  restore_terminal();
}

}  // namespace platform
