/*
 * Reads a file through one 64 KiB buffer that fill() refills with ::read. read_line copies the
 * bytes up to the next line end into the caller's array, counts the lines that did not fit, and
 * steps over the line end, keeping CR LF as one end even when a refill falls between the two
 * bytes. at_end() and read_line share pos_ and length_. A Ctrl-Z is never consumed, so at_end()
 * keeps reporting the end once it is reached.
 */
#include "linesort/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/process.h"

namespace linesort {
namespace {
constexpr unsigned char kEndOfText = 26;  // Ctrl-Z
}

bool LineReader::open(const std::string& name) {
  close();
  fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat info {};
  // A directory can be opened read-only, so it is refused here with errno set to EISDIR and fails
  // like any other file that cannot be read.
  if (fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
    close();
    errno = EISDIR;
    return false;
  }
  pos_ = length_ = 0;
  lines_cut_ = 0;
  return true;
}

void LineReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Refills the buffer; false at the end of the file.
bool LineReader::fill() {
  if (fd_ < 0) throw platform::RuntimeError{platform::error_file_not_open};
  for (;;) {
    ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    // A read interrupted by a signal is retried; a read of 0 bytes leaves length_ at 0 and reports
    // the end of the file.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw platform::RuntimeError{platform::error_number_for_errno(errno, false)};
    pos_ = 0;
    length_ = static_cast<std::size_t>(n);
    return n > 0;
  }
}

bool LineReader::at_end() {
  if (pos_ == length_ && !fill()) return true;
  return buffer_[pos_] == kEndOfText;
}

namespace {

// The first byte that ends a line or the input, or nullptr.
const unsigned char* find_line_end(const unsigned char* from, std::size_t length) {
  // Each search is limited to the bytes before the end already found, so the earliest end wins: in
  // "ab\r\n" the LF at 3 limits the CR search to 3 bytes, the CR is found at 2, and Ctrl-Z is
  // looked for only in "ab".
  const void* lf = std::memchr(from, '\n', length);
  if (lf) length = static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - from);
  const void* cr = std::memchr(from, '\r', length);
  if (cr) length = static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - from);
  const void* end_of_text = std::memchr(from, kEndOfText, length);
  if (end_of_text) return static_cast<const unsigned char*>(end_of_text);
  if (cr) return static_cast<const unsigned char*>(cr);
  return static_cast<const unsigned char*>(lf);
}

}  // namespace

std::size_t LineReader::read_line(unsigned char* text, std::size_t capacity) {
  std::size_t kept = 0;
  bool cut = false;
  for (;;) {
    if (pos_ == length_ && !fill()) return kept;
    const unsigned char* from = buffer_ + pos_;
    const unsigned char* stop = find_line_end(from, length_ - pos_);
    const std::size_t run = stop ? static_cast<std::size_t>(stop - from) : length_ - pos_;
    // Only what fits into the remaining capacity is copied, but pos_ still moves past the whole
    // run, so the rest of a long line is skipped; `cut` makes a line count once even when it spans
    // several fills.
    const std::size_t taken = std::min(run, capacity - kept);
    std::memcpy(text + kept, from, taken);
    if (taken < run && !cut) {
      cut = true;
      ++lines_cut_;
    }
    kept += taken;
    pos_ += run;
    if (!stop) continue;  // the line goes on in the next buffer
    if (*stop == kEndOfText) return kept;  // left for at_end()
    ++pos_;
    if (*stop == '\r') {
      // A CR on the last byte of the buffer needs a refill to see whether an LF follows; at the
      // end of the file, the CR alone ended the line.
      if (pos_ == length_ && !fill()) return kept;
      if (buffer_[pos_] == '\n') ++pos_;
    }
    return kept;
  }
}

}  // namespace linesort
