// Files a run keeps for itself while it works (an output file's temporary,
// linesort's work file) and the leftovers of runs that were killed.
//
// A run holds an exclusive lock (flock) on each such file from the moment
// it makes it until it has renamed or removed it; the lock goes with the
// process, so a file whose lock can be taken belongs to no live run and is
// a leftover. So that no run sees a file between its making and its lock,
// a file is made while its folder is held shared, and leftovers are
// removed while the folder is held exclusive.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// A lock on a folder (`exclusive` or shared), held until destroyed. Where
// the folder cannot be opened, nothing is held, and nothing is waited for;
// where another process holds it, the lock is waited for a second at most
// (a data file's save may hold it long), then nothing is held.
class FolderLock {
 public:
  FolderLock(const std::string& folder, bool exclusive);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Marks the file open as `fd` as this run's, for as long as it stays open
// (the folder held shared while it is made and marked). False when the
// lock cannot be taken.
bool hold_as_in_use(int fd);

// Removes from `folder` each regular file whose name `is_leftover` takes
// and that no live run holds (hold_as_in_use): a killed run's leftovers.
// Links are never followed, and files this run may not open are left.
void remove_leftovers(const std::string& folder, const std::function<bool(std::string_view)>& is_leftover);

}  // namespace platform
