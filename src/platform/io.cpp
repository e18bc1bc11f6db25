#include "platform/io.h"

#include <unistd.h>

#include "platform/terminal.h"

namespace platform {

std::unique_ptr<System> open_system() {
  auto system = std::make_unique<System>();
  system->terminal_output = isatty(STDOUT_FILENO);
  system->terminal_input = isatty(STDIN_FILENO);
  if (system->terminal_output)
    system->display = std::make_unique<TerminalDisplay>(STDOUT_FILENO);
  else
    system->display = std::make_unique<StreamDisplay>();
  system->console.set_display(system->display.get());
  system->key_bytes = std::make_unique<FdByteSource>(STDIN_FILENO);
  if (system->terminal_input) enter_raw_keys(STDIN_FILENO);
  system->keyboard = std::make_unique<DecodingKeyboard>(*system->key_bytes, system->terminal_input);
  system->clock = std::make_unique<SystemClock>(system->terminal_output);
  return system;
}

void close_system(System& system) {
  system.display->close();
  restore_terminal();
}

}  // namespace platform
