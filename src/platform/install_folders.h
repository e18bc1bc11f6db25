// Where an installed program finds the files installed beside it.
#pragma once

#include <string>

namespace platform {

// The folder of the installed data files: the data folder of the install
// tree, found from the running program's own place (<prefix>/bin/korvel
// reads <prefix>/share/korvel), so any install prefix works.
std::string installed_data_folder();

}  // namespace platform
