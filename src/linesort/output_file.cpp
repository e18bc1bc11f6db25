#include "linesort/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/process.h"

namespace linesort {

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  flush();
  ::close(fd_);
}

bool OutputFile::create(const std::string& name) {
  if (name.empty()) return false;
  fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  used_ = 0;
  error_ = 0;
  return fd_ >= 0;
}

bool OutputFile::flush() {
  const unsigned char* p = buffer_;
  std::size_t left = used_;
  used_ = 0;
  while (left > 0 && error_ == 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : ENOSPC;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return error_ == 0;
}

void OutputFile::put(const unsigned char* data, std::size_t length) {
  if (fd_ < 0) throw platform::RuntimeError{platform::error_file_not_open};
  if (used_ + length > sizeof buffer_ && !flush())
    throw platform::RuntimeError{platform::error_number_for_errno(error_, true)};
  std::memcpy(buffer_ + used_, data, length);
  used_ += length;
}

void OutputFile::write_line(const unsigned char* text, std::size_t length) {
  static const unsigned char kLineEnd = '\n';
  put(text, length);
  put(&kLineEnd, 1);
}

void OutputFile::write_end_mark() {
  static const unsigned char kEndOfText = 26;
  put(&kEndOfText, 1);
}

void OutputFile::close() {
  if (fd_ < 0) return;
  bool written = flush();
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && written) error_ = errno;
  if (error_ != 0) throw platform::RuntimeError{platform::error_number_for_errno(error_, true)};
}

}  // namespace linesort
