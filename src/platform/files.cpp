/*
 * Maps POSIX errors to the programs' run-time error numbers and wraps stdio files as line readers
 * and writers that throw RuntimeError on failure. It also loops reads and writes over whole
 * descriptors. read_line, write and flush throw error_file_not_open before a successful open. The
 * writer's destructor closes silently, so a failure that shows only at close is seen only through
 * an explicit close().
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process.h"

namespace platform {

// An errno without a number of its own becomes the disk read or write error, by direction: EIO
// while reading gives error_disk_read (100).
int error_number_for_errno(int err, bool writing) {
  switch (err) {
    case ENOENT: return error_file_not_found;
    case ENOTDIR: return error_path_not_found;
    case EMFILE: case ENFILE: return error_too_many_open_files;
    case EACCES: case EPERM: case EROFS: case EISDIR: return error_access_denied;
    default: return writing ? error_disk_write : error_disk_read;
  }
}

// The readability check comes first, so a directory, which fopen accepts, is refused.
bool TextReader::open(const std::string& name) {
  close();
  if (name.empty()) return false;
  if (!file_readable(name)) return false;
  file_ = std::fopen(name.c_str(), "rb");
  return file_ != nullptr;
}

// Ends a line at LF, CR or CRLF. Characters past kMaxLineLength are still read and dropped, so the
// next call starts on the next line. A last line without a line end still returns true; only a
// read that finds nothing returns false.
bool TextReader::read_line(std::string& line) {
  if (!file_) throw RuntimeError{error_file_not_open};
  line.clear();
  int c = std::getc(file_);
  if (c == EOF) {
    if (std::ferror(file_)) throw RuntimeError{error_disk_read};
    return false;
  }
  while (c != EOF && c != '\n' && c != '\r') {
    if (line.size() < kMaxLineLength) line += static_cast<char>(c);
    c = std::getc(file_);
  }
  // A CR followed by LF is one line end; any other byte after it is pushed back to begin the next
  // line.
  if (c == '\r') {
    int next = std::getc(file_);
    if (next != '\n' && next != EOF) std::ungetc(next, file_);
  }
  // A read error in mid-line is reported instead of passing as a short line.
  if (c == EOF && std::ferror(file_)) throw RuntimeError{error_disk_read};
  return true;
}

void TextReader::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

TextWriter::~TextWriter() {
  if (file_) std::fclose(file_);  // errors are reported by an explicit close()
}

// An empty name gives a closed writer and false without calling fopen; a file already open is
// closed without checking for errors.
bool TextWriter::open(const std::string& name, const char* mode) {
  if (file_) std::fclose(file_);
  file_ = name.empty() ? nullptr : std::fopen(name.c_str(), mode);
  return file_ != nullptr;
}

bool TextWriter::create(const std::string& name) { return open(name, "wb"); }
bool TextWriter::append(const std::string& name) { return open(name, "ab"); }

// The descriptor is closed on failure too, so the caller never owns it after this call.
bool TextWriter::adopt(int fd) {
  if (file_) std::fclose(file_);
  file_ = ::fdopen(fd, "wb");
  if (!file_) ::close(fd);
  return file_ != nullptr;
}

void TextWriter::write(const std::string& text) {
  if (!file_) throw RuntimeError{error_file_not_open};
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    throw RuntimeError{error_number_for_errno(errno, true)};
}

void TextWriter::write_line(const std::string& text) { write(text + "\n"); }

void TextWriter::flush() {
  if (!file_) throw RuntimeError{error_file_not_open};
  if (std::fflush(file_) != 0) throw RuntimeError{error_number_for_errno(errno, true)};
}

// file_ is cleared first so that a throw still leaves the writer closed. The first failure's errno
// is the one kept: buffered data for a full disk fails in fflush with ENOSPC and gives
// error_disk_write, even if fclose fails as well.
void TextWriter::close() {
  if (!file_) return;
  std::FILE* f = file_;
  file_ = nullptr;
  bool failed = std::fflush(f) != 0 || std::ferror(f);
  int err = errno;
  if (std::fclose(f) != 0 && !failed) {
    failed = true;
    err = errno;
  }
  if (failed) throw RuntimeError{error_number_for_errno(err, true)};
}

bool file_readable(const std::string& name) {
  if (name.empty()) return false;
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return false;
  // A directory opens on this system but is no file to read.
  struct stat info {};
  bool is_directory = fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode);
  std::fclose(f);
  return !is_directory;
}

// Makes room for expected plus 4096 bytes and doubles the size when full, reading until read
// returns 0. With expected 1000, the buffer is 5096 bytes and the final zero-length read ends the
// loop. Interrupted reads are retried.
bool read_all(int fd, std::string& bytes, size_t expected) {
  size_t length = bytes.size();
  // A little more than expected, so that the end is seen without growing.
  bytes.resize(length + expected + 4096);
  for (;;) {
    if (length == bytes.size()) bytes.resize(2 * bytes.size());
    const ssize_t n = ::read(fd, bytes.data() + length, bytes.size() - length);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes.resize(length);
      return false;
    }
    length += static_cast<size_t>(n);
  }
  bytes.resize(length);
  return true;
}

// write may take only part of the data; the rest is sent again from where it stopped.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace platform
