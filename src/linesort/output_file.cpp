/*
 * Gathers lines in a 256 KiB buffer and hands it to platform::write_all when the buffer would
 * overflow. The file is either a temporary beside the target, which commit() puts in place, or the
 * named file written directly. The order of calls is create, write_line and write_end_mark, close,
 * then commit. discard(), run by create() and the destructor, removes a temporary that was never
 * put in place. error_ keeps the errno of the first failed write, and every later flush fails on
 * it.
 */
#include "linesort/output_file.h"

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

}  // namespace

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
  // The temporary file goes while it is still held as this run's.
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  if (fd_ >= 0) {
    if (temporary_.empty()) flush();  // a device or pipe keeps what came
    ::close(fd_);
    fd_ = -1;
  }
  temporary_.clear();
}

bool OutputFile::create(const std::string& name) {
  discard();
  used_ = 0;
  error_ = 0;
  target_ = platform::examine_output(name);
  if (target_.error != 0) return false;
  fd_ = platform::open_output(target_, temporary_);
  return fd_ >= 0;
}
std::string OutputFile::refusal() const {
  return target_.refused_link.empty() ? std::string() : platform::output_error_text(target_, EACCES);
}

bool OutputFile::flush() {
  if (error_ != 0) return false;
  const bool written = platform::write_all(fd_, std::string_view(reinterpret_cast<char*>(buffer_.get()), used_));
  used_ = 0;
  // A failure that leaves errno at 0 is recorded as ENOSPC, so error_ is never 0 after a failed
  // write.
  if (!written) error_ = errno != 0 ? errno : ENOSPC;
  return error_ == 0;
}

void OutputFile::put(const unsigned char* data, std::size_t length) {
  if (fd_ < 0) throw platform::RuntimeError{platform::error_file_not_open};
  // The buffer is handed over only when the new bytes would not fit, so it may end up exactly
  // full; a failed flush is thrown as a write error.
  if (used_ + length > kBufferBytes && !flush()) throw_write_error(error_);
  std::memcpy(buffer_.get() + used_, data, length);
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
  // Only the temporary is synced, so its content is on the disk before commit() puts it in place.
  if (written && !temporary_.empty() && ::fsync(fd_) != 0) {
    error_ = errno;
    written = false;
  }
  if (temporary_.empty()) {
    const int fd = fd_;
    fd_ = -1;
    // A failed close is recorded only when the writes succeeded, so the errno of the first failure
    // stays the one reported.
    if (::close(fd) != 0 && written) error_ = errno;
  }
  if (error_ != 0) throw_write_error(error_);
}

void OutputFile::commit() {
  if (!platform::commit_output(target_, temporary_)) throw_write_error(errno);
  temporary_.clear();
  if (fd_ >= 0) ::close(fd_);  // written out and synced by close()
  fd_ = -1;
}

}  // namespace linesort
