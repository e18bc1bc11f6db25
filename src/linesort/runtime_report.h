// The report of a run-time error: its number and what it means.
#pragma once

#include <string>

namespace linesort {

// "Runtime error 106: invalid numeric format", and the like.
std::string runtime_error_text(int number);

}  // namespace linesort
