// --init-data: a fresh user's copy of the installed data files, made in the
// current folder, where the programs read them.
#pragma once

#include <string>
#include <vector>

namespace control {

// Copies the data files from `from` into the folder `to`. Copies nothing
// when one of them exists in `to` already (exit_output_failed, a line that
// names it) or is missing in `from` (the same). Returns the exit code and
// adds to `report` the lines that say what was done.
int copy_data_files(const std::string& from, const std::string& to, std::vector<std::string>& report);

// The copy from the installed data folder into the current folder, its
// report on standard output, then the end of the program.
[[noreturn]] void init_data();

}  // namespace control
