/*
 * Splits the command line into file names and long options. Any argument not starting with "--" is
 * kept, in order, as a file name. --sort-memory= takes a digit-only byte count, and any other
 * option sets the error text.
 */
#include "linesort/arguments.h"

namespace linesort {
namespace {

constexpr char kSortMemory[] = "--sort-memory=";

// Digits only; no value when there are none or too many.
std::optional<double> parse_bytes(const std::string& text) {
  // At most 15 digits keeps the count exact in a double.
  if (text.empty() || text.size() > 15) return std::nullopt;
  double value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

Arguments parse_arguments(const std::vector<std::string>& args) {
  Arguments result;
  for (const std::string& arg : args) {
    if (arg.rfind("--", 0) != 0) {
      result.files.push_back(arg);
    } else if (arg.rfind(kSortMemory, 0) == 0) {
      // sizeof counts the terminating null, hence the minus one to skip just the prefix.
      result.sort_memory = parse_bytes(arg.substr(sizeof kSortMemory - 1));
      if (!result.sort_memory) result.error = "bad value in option: " + arg;
    } else {
      result.error = "unknown option: " + arg;
    }
  }
  return result;
}

}  // namespace linesort
