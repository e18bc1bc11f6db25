// The sorted file: lines ended by LF, then one Ctrl-Z after the last line.
#pragma once

#include <cstddef>
#include <string>

namespace linesort {

class OutputFile {
 public:
  OutputFile() = default;
  // Writes out what is buffered and closes, without reporting failures:
  // the way out when a run stops early.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the file, replacing any file of that name; false on failure.
  bool create(const std::string& name);
  void write_line(const unsigned char* text, std::size_t length);
  // The Ctrl-Z that ends the text.
  void write_end_mark();
  // Writes out and closes; a failure is a run-time error.
  void close();

 private:
  void put(const unsigned char* data, std::size_t length);
  bool flush();
  int fd_ = -1;
  int error_ = 0;  // errno of the first failed write
  unsigned char buffer_[1 << 16];
  std::size_t used_ = 0;
};

}  // namespace linesort
