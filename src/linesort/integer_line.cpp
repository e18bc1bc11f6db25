/*
 * Reads a number typed on one line. read_integer_line echoes printable keys up to the end of the
 * row and handles Backspace and Enter. parse_integer_line then turns the text into an int: a blank
 * line gives the caller's default, and anything else that is not a number in range throws a
 * run-time error.
 */
#include "linesort/integer_line.h"

#include <string>

#include "linesort/error_exit.h"
#include "platform/process.h"

namespace linesort {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<int> parse_integer_line(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && is_blank(line[at])) ++at;
  if (at == line.size()) return std::nullopt;
  bool negative = false;
  if (line[at] == '+' || line[at] == '-') negative = line[at++] == '-';
  const std::size_t digits_from = at;
  long value = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
    value = value * 10 + (line[at++] - '0');
    // Checking after each digit stops value from growing without bound; 32768 is let through so
    // that -32768 can be formed.
    if (value > 32768) throw platform::RuntimeError{kInvalidNumericFormat};
  }
  if (at == digits_from || (at < line.size() && !is_blank(line[at])))
    throw platform::RuntimeError{kInvalidNumericFormat};
  if (negative) value = -value;
  // For example, "32768" passes the digit check but fails here, while "-32768" becomes -32768 and
  // is accepted.
  if (value > 32767) throw platform::RuntimeError{kInvalidNumericFormat};
  return static_cast<int>(value);
}

int read_integer_line(platform::Io& io, int value) {
  platform::Console& console = io.console;
  // Room up to the end of the row, so the echo never wraps.
  const std::size_t room = static_cast<std::size_t>(platform::Console::kWidth - console.wherex());
  std::string line;
  for (;;) {
    const int key = io.keyboard.read_key();
    if (key == 0) {
      io.keyboard.read_key();  // extended keys do nothing here
    } else if (key == 3) {
      error_exit(console, "User terminated");
    } else if (key == 13) {
      console.writeln();
      break;
    } else if (key == 8) {
      if (!line.empty()) {
        line.pop_back();
        console.write("\b");
        console.clreol();
      }
    } else if (key >= 32 && key <= 126 && line.size() < room) {
      line += static_cast<char>(key);
      console.write(std::string(1, static_cast<char>(key)));
    }
  }
  return parse_integer_line(line).value_or(value);
}

}  // namespace linesort
