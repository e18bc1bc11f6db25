// A whole number typed on a line, as the column prompts read it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/io.h"

namespace linesort {

// The run-time error of a number that cannot be read.
constexpr int kInvalidNumericFormat = 106;

// The number a line holds: blanks around it, an optional sign, digits, and
// anything after a blank ignored. Nothing but blanks gives no value. A line
// that is no whole number of -32768 .. 32767 is the run-time error
// kInvalidNumericFormat.
std::optional<int> parse_integer_line(std::string_view line);

// Reads a line with echo (Backspace takes back a character) and returns
// the number typed, or `value` when the line is blank. Control-C ends the
// program.
int read_integer_line(platform::Io& io, int value);

}  // namespace linesort
