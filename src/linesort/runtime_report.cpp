/*
 * Builds the text reported for a run-time error: "Runtime error" and the number, followed by a
 * colon and a short meaning when the number is one of the known file, disk, heap or numeric-format
 * errors.
 */
#include "linesort/runtime_report.h"

#include "linesort/integer_line.h"
#include "platform/process.h"

namespace linesort {
namespace {

// Gives null for any number not listed, so the caller adds no meaning.
const char* meaning(int number) {
  switch (number) {
    case platform::error_file_not_found: return "file not found";
    case platform::error_path_not_found: return "path not found";
    case platform::error_too_many_open_files: return "too many open files";
    case platform::error_access_denied: return "file access denied";
    case platform::error_disk_read: return "disk read error";
    case platform::error_disk_write: return "disk write error";
    case platform::error_file_not_open: return "file not open";
    case kInvalidNumericFormat: return "invalid numeric format";
    case platform::error_heap_overflow: return "heap overflow";
    default: return nullptr;
  }
}

}  // namespace

std::string runtime_error_text(int number) {
  std::string text = "Runtime error " + std::to_string(number);
  // An unknown number gives just "Runtime error N", with no colon.
  if (const char* what = meaning(number)) text += std::string(": ") + what;
  return text;
}

}  // namespace linesort
