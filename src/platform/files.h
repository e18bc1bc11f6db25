// Text files as the programs see them: lines of at most 255 characters,
// read with LF, CRLF or CR line ends and written with LF. A failed
// operation throws the run-time error of its kind (see process.h).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

constexpr size_t kMaxLineLength = 255;

class TextReader {
 public:
  TextReader() = default;
  ~TextReader() { close(); }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // False when the file cannot be opened for reading.
  bool open(const std::string& name);
  // The next line into `line`; false at the end of the file. A longer line
  // is cut to 255 characters and the rest of it skipped.
  bool read_line(std::string& line);
  void close();

 private:
  std::FILE* file_ = nullptr;
};

class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Creates (truncating) or appends to a file; false when that fails.
  bool create(const std::string& name);
  bool append(const std::string& name);
  // Takes over a descriptor open for writing (closed by this writer from
  // now on, also when this fails).
  bool adopt(int fd);
  bool is_open() const { return file_ != nullptr; }
  void write(const std::string& text);
  void write_line(const std::string& text = {});
  // Hands what is written on to the system; a failure is a run-time error.
  void flush();
  // Closes the file; a failed write that only shows now is a run-time error.
  void close();

 private:
  bool open(const std::string& name, const char* mode);
  std::FILE* file_ = nullptr;
};

// Whether a file can be opened for reading.
bool file_readable(const std::string& name);

// Writes all of `bytes` to `fd`, going on after signals; false on a failure.
bool write_all(int fd, std::string_view bytes);

// Appends all that is left to read from `fd` to `bytes`, going on after
// signals; false on a failure, with what was read before it kept.
// `expected` (a file's size; 0 when unknown) sizes the first read, so a
// file is read without growing the string.
bool read_all(int fd, std::string& bytes, size_t expected = 0);

}  // namespace platform
