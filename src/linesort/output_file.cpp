#include "linesort/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/process.h"

namespace linesort {
namespace {

[[noreturn]] void throw_write_error(int err) {
  throw platform::RuntimeError{platform::error_number_for_errno(err, true)};
}

// The permissions a file created afresh would get.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
  if (fd_ >= 0) {
    if (temporary_.empty()) flush();  // a device or pipe keeps what came
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool OutputFile::create(const std::string& name) {
  discard();
  if (name.empty()) return false;
  name_ = name;
  used_ = 0;
  error_ = 0;
  struct stat info {};
  const bool exists = ::stat(name.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return false;
  if (exists && !S_ISREG(info.st_mode)) {
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0;
  }
  // A file its owner made read-only is not replaced.
  if (exists && ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) return false;
  std::string pattern = name + ".XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return false;
  temporary_ = pattern;
  (void)::fchmod(fd_, exists ? info.st_mode & 07777 : new_file_mode());
  return true;
}

bool OutputFile::flush() {
  if (error_ != 0) return false;
  const bool written = platform::write_all(fd_, std::string_view(reinterpret_cast<char*>(buffer_), used_));
  used_ = 0;
  if (!written) error_ = errno != 0 ? errno : ENOSPC;
  return error_ == 0;
}

void OutputFile::put(const unsigned char* data, std::size_t length) {
  if (fd_ < 0) throw platform::RuntimeError{platform::error_file_not_open};
  if (used_ + length > sizeof buffer_ && !flush()) throw_write_error(error_);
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
  if (written && !temporary_.empty() && ::fsync(fd_) != 0) {
    error_ = errno;
    written = false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && written) error_ = errno;
  if (error_ != 0) throw_write_error(error_);
}

void OutputFile::commit() {
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), name_.c_str()) != 0) throw_write_error(errno);
  temporary_.clear();
}

}  // namespace linesort
