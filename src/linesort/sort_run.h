// One run of the program: the dialogue, reading, sorting, writing and the
// closing report.
#pragma once

#include <string>
#include <vector>

#include "platform/io.h"

namespace linesort {

// The message for a sort result code; empty for a code that has none.
std::string result_message(int code);

// What the closing report says of `count` lines cut to the record's 80
// characters.
std::string lines_cut_message(long long count);

// Runs the program with `files` (the input and output names given on the
// command line, if any), letting the sort use `sort_memory` bytes. Returns
// the exit status: the sort's result code, 0 when it succeeded. Planned ends
// and run-time errors arrive as the exceptions of platform/process.h.
int run_linesort(platform::Io& io, const std::vector<std::string>& files, double sort_memory);

}  // namespace linesort
