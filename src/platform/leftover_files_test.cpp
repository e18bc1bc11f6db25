#include "platform/leftover_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file named as a leftover ("*.left") is removed when no run holds it:
// one held by a live run stays (its lock is taken here, on a descriptor of
// its own, as another run's would be), and so do a link and a folder of
// such a name, the file the link leads to, and files of other names.
TEST(Leftovers, OnlyFilesThatNoRunHoldsAreRemoved) {
  const fs::path folder = fs::temp_directory_path() / ("leftovers-" + std::to_string(::getpid()));
  fs::create_directories(folder / "dir.left");
  for (const char* name : {"killed.left", "held.left", "kept.txt", "target.txt"}) std::ofstream(folder / name) << "x";
  fs::create_symlink(folder / "target.txt", folder / "link.left");
  const int held = ::open((folder / "held.left").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_TRUE(hold_as_in_use(held));

  remove_leftovers(folder.string(), [](std::string_view name) { return name.ends_with(".left"); });
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"dir.left", "held.left", "kept.txt", "link.left", "target.txt"}));

  // Once its run has ended (its descriptor closed), it is a leftover too.
  ::close(held);
  remove_leftovers(folder.string(), [](std::string_view name) { return name == "held.left"; });
  EXPECT_FALSE(fs::exists(folder / "held.left"));
  fs::remove_all(folder);
}

// A folder that cannot be opened holds no lock and waits for none.
TEST(Leftovers, AMissingFolderHoldsNothing) {
  EXPECT_FALSE(FolderLock("/nonexistent-folder", true).held());
  EXPECT_TRUE(FolderLock(fs::temp_directory_path().string(), false).held());
}

// A folder another process holds (as a data file's save does, for as long
// as its user takes to answer) is waited for a second at most: the run
// goes on without the lock rather than hang.
TEST(Leftovers, AFolderHeldElsewhereIsWaitedForAMomentOnly) {
  const std::string folder = fs::temp_directory_path().string();
  const int other = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  for (const bool exclusive : {false, true}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FolderLock(folder, exclusive).held());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 3) << exclusive;
  }
  ::close(other);
  EXPECT_TRUE(FolderLock(folder, true).held());
}

}  // namespace
}  // namespace platform
