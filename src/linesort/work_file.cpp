#include "linesort/work_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/leftover_files.h"

static_assert(sizeof(off_t) >= 8, "work-file positions need 64 bits");

namespace linesort {

namespace {

constexpr char kStem[] = "SOWRK";
constexpr char kExtension[] = ".$$$";

}  // namespace

std::string work_file_name(int n) {
  return kStem + (n == 0 ? std::string() : std::to_string(n)) + kExtension;
}

bool is_work_file_name(std::string_view name) {
  const std::string_view stem = kStem, extension = kExtension;
  if (name.size() < stem.size() + extension.size() || name.rfind(stem, 0) != 0 ||
      name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    return false;
  const std::string_view digits = name.substr(stem.size(), name.size() - stem.size() - extension.size());
  if (digits.empty()) return true;
  if (digits.size() > 3 || digits[0] == '0') return false;
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void remove_leftover_work_files() { platform::remove_leftovers(".", is_work_file_name); }

bool WorkFile::create() {
  remove();
  // Exclusive creation: two runs in one folder never share a file, and a
  // name that is taken is passed over, whatever stands there. The file is
  // held as this run's from its making on.
  const platform::FolderLock making(".", false);
  for (int n = 0; n < kWorkFileNames; ++n) {
    const std::string name = work_file_name(n);
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      (void)platform::hold_as_in_use(fd_);
      name_ = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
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
  // Removed while still held: the name is gone before another run could
  // take it for a leftover, or take it at all.
  ::unlink(name_.c_str());
  ::close(fd_);
  fd_ = -1;
  name_.clear();
}

}  // namespace linesort
