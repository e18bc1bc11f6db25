// How a program ends: by its own decision or through a run-time error. Both
// unwind to main, which restores the terminal and ends the process.
#pragma once

namespace platform {

// A planned end with an exit code.
struct ProgramExit {
  int code;
};

// A run-time error (file error, failed allocation, range check, ...), with
// its error number, which is also the exit code.
struct RuntimeError {
  int number;
};

// Run-time error numbers used by the platform layer.
enum RuntimeErrorNumber {
  error_file_not_found = 2,
  error_path_not_found = 3,
  error_too_many_open_files = 4,
  error_access_denied = 5,
  error_disk_read = 100,
  error_disk_write = 101,
  error_file_not_open = 103,
  error_printer_out_of_paper = 159,
  error_device_write_fault = 160,
  error_range_check = 201,
  error_heap_overflow = 203,
  error_invalid_float_operation = 207,
};

// The run-time error number for a failed file operation with this errno.
int error_number_for_errno(int err, bool writing);

}  // namespace platform
