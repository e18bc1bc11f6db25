// Reads the lines of the file to be sorted, byte by byte: a line ends at
// LF, CR LF or CR; the input ends at the end of the file or at a Ctrl-Z.
// Every other byte, NUL included, is part of a line.
#pragma once

#include <cstddef>
#include <string>

namespace linesort {

class LineReader {
 public:
  LineReader() = default;
  ~LineReader() { close(); }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False when the file cannot be opened for reading.
  bool open(const std::string& name);
  void close();
  // True at the end of the file or before a Ctrl-Z.
  bool at_end();
  // Reads the next line, keeps at most `capacity` characters of it in
  // `text` and skips the rest; returns the number kept. A read failure is
  // a run-time error.
  std::size_t read_line(unsigned char* text, std::size_t capacity);
  // How many lines read so far were longer than the capacity.
  long long lines_cut() const { return lines_cut_; }

 private:
  bool fill();
  int fd_ = -1;
  unsigned char buffer_[1 << 16];
  std::size_t pos_ = 0;
  std::size_t length_ = 0;
  long long lines_cut_ = 0;
};

}  // namespace linesort
