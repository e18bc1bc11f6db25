#include "platform/leftover_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {

// How long a run waits for a folder that another run holds.
constexpr std::chrono::milliseconds kFolderLockWait{1000};

int lock(int fd, int how) {
  int result;
  do result = ::flock(fd, how);
  while (result != 0 && errno == EINTR);
  return result;
}

// Whether the file `path` is not in use and still the one open as `fd`.
bool is_abandoned(const std::string& path, int fd) {
  struct stat open_file {}, named {};
  return ::fstat(fd, &open_file) == 0 && S_ISREG(open_file.st_mode) && lock(fd, LOCK_EX | LOCK_NB) == 0 &&
         ::lstat(path.c_str(), &named) == 0 && named.st_dev == open_file.st_dev &&
         named.st_ino == open_file.st_ino;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, bool exclusive) {
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // The map programs' saves lock the folder of their data files the same
  // way, for as long as a save takes (a question to the user included):
  // a run waits for them only a moment, then goes on without the lock.
  const auto give_up = std::chrono::steady_clock::now() + kFolderLockWait;
  while (lock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= give_up) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool hold_as_in_use(int fd) { return lock(fd, LOCK_EX | LOCK_NB) == 0; }

void remove_leftovers(const std::string& folder, const std::function<bool(std::string_view)>& is_leftover) {
  const FolderLock held(folder, true);
  if (!held.held()) return;
  const std::filesystem::path where = folder.empty() ? "." : folder;
  std::error_code error;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator entries(where, error), end; !error && entries != end;
       entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    if (is_leftover(name)) names.push_back(name);
  }
  for (const std::string& name : names) {
    const std::string path = (where / name).string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    // Removed while locked: its name is gone before any other run could
    // take the lock.
    if (is_abandoned(path, fd)) ::unlink(path.c_str());
    ::close(fd);
  }
}

}  // namespace platform
