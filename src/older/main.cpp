// korv: the older map program.
#include <string>
#include <vector>

#include "older/korv_program.h"
#include "platform/io.h"

int main(int argc, char** argv) {
  std::unique_ptr<platform::System> system = platform::open_system();
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = older::run_korv(system->io(), system->graphics, args);
  platform::close_system(*system, code);
  return code;
}
