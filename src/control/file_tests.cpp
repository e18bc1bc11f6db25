#include "control/file_tests.h"

#include "platform/files.h"
#include "platform/process.h"

namespace control {

bool readable_file_missing(const std::string& name) { return !platform::file_readable(name); }

bool cannot_create_file(const std::string& name) {
  platform::TextWriter file;
  if (!file.create(name)) return true;
  try {
    file.write_line("...Attempting to open file:\"" + name + "\"");
    file.close();
  } catch (const platform::RuntimeError&) {
    return true;  // a full disk shows here, not at the creation
  }
  return false;
}

}  // namespace control
