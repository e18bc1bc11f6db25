#include "linesort/work_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

static_assert(sizeof(off_t) >= 8, "work-file positions need 64 bits");

namespace linesort {

bool WorkFile::create() {
  remove();
  fd_ = ::open(kWorkFileName, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  return fd_ >= 0;
}

bool WorkFile::write_at(std::int64_t offset, const unsigned char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::pwrite(fd_, data, length, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    offset += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WorkFile::read_at(std::int64_t offset, unsigned char* data, std::size_t length) {
  while (length > 0) {
    ssize_t n = ::pread(fd_, data, length, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // an error, or a page that was never written
    data += n;
    offset += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

void WorkFile::remove() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(kWorkFileName);
}

}  // namespace linesort
