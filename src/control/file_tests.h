// The two file tests of the start-up and the listing file. They report
// through their result only and write nothing on the screen.
#pragma once

#include <string>

namespace control {

// True when the file cannot be opened for reading, or the name is empty.
bool readable_file_missing(const std::string& name);

// True when a text file of that name cannot be created and written, or the
// name is empty. The attempt is real: the file is created (an existing one
// truncated) and holds one line naming it afterwards.
bool cannot_create_file(const std::string& name);

}  // namespace control
