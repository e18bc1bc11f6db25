#include "platform/output_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path = fs::temp_directory_path() / ("output-files-" + std::to_string(getpid()));
  Folder() {
    fs::create_directories(path / "sub");
    std::ofstream(path / "file.csv") << "old";
    std::ofstream(path / "sub" / "deep.csv") << "old";
    ::mkfifo((path / "pipe").c_str(), 0644);
    fs::create_symlink("file.csv", path / "to-file");
    fs::create_symlink("sub/deep.csv", path / "to-deep");
    fs::create_symlink("to-deep", path / "to-link");
    fs::create_symlink(path / "sub" / "new.csv", path / "to-new");
    fs::create_symlink("/dev/null", path / "to-null");
    fs::create_symlink("loop-b", path / "loop-a");
    fs::create_symlink("loop-a", path / "loop-b");
  }
  ~Folder() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// What stands under a name decides how it is written, and where.
TEST(OutputTarget, ByWhatStandsUnderTheName) {
  Folder folder;
  struct Case {
    const char* name;
    OutputKind kind;
    const char* path;  // relative to the folder
  } cases[] = {
      {"none.csv", OutputKind::fresh, "none.csv"},
      {"missing/none.csv", OutputKind::fresh, "missing/none.csv"},
      {"file.csv", OutputKind::replaced, "file.csv"},
      {"to-file", OutputKind::replaced, "file.csv"},
      {"to-link", OutputKind::replaced, "sub/deep.csv"},
      {"to-new", OutputKind::fresh, "sub/new.csv"},
      {"pipe", OutputKind::direct, "pipe"},
      {"to-null", OutputKind::direct, "to-null"},
      {"sub", OutputKind::folder, "sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OutputTarget target = examine_output(folder / c.name);
    EXPECT_EQ(target.error, 0);
    EXPECT_EQ(target.kind, c.kind);
    EXPECT_EQ(fs::path(target.path).lexically_normal(), (folder.path / c.path).lexically_normal());
    EXPECT_EQ(target.stream, -1);
    EXPECT_FALSE(target.read_only());
  }
  EXPECT_EQ(examine_output(folder / "loop-a").error, ELOOP);
  EXPECT_EQ(examine_output("").error, ENOENT);
  fs::permissions(folder.path / "file.csv", fs::perms::owner_read);
  EXPECT_TRUE(examine_output(folder / "to-file").read_only());
}

// The program's own standard error, a regular file here, by any name: it
// is written through the program's descriptor, after what that wrote, and
// stays the same file.
TEST(OutputTarget, TheProgramsOwnOutputFileIsAddedTo) {
  Folder folder;
  const int saved = ::dup(STDERR_FILENO);
  const int file = ::open((folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, "screen\n", 7), 7);
  ::dup2(file, STDERR_FILENO);
  const OutputTarget target = examine_output("/dev/stderr");
  std::string temporary;
  const int fd = open_output(target, temporary);
  const bool written = fd >= 0 && ::write(fd, "data\n", 5) == 5;
  ::close(fd);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  EXPECT_EQ(target.kind, OutputKind::direct);
  EXPECT_EQ(target.stream, STDERR_FILENO);
  EXPECT_TRUE(written);
  EXPECT_TRUE(temporary.empty());
  EXPECT_TRUE(commit_output(target, temporary));
  std::stringstream content;
  content << std::ifstream(folder / "err.txt").rdbuf();
  EXPECT_EQ(content.str(), "screen\ndata\n");
}

TEST(OutputTarget, TheTemporaryNameFitsWhereTheNameDoes) {
  EXPECT_EQ(temporary_pattern("maps/cu.png", 255), "maps/cu.png.XXXXXX.tmp");
  EXPECT_EQ(temporary_pattern("cu.png", 255), "cu.png.XXXXXX.tmp");
  EXPECT_EQ(temporary_pattern("maps/" + std::string(244, 'n'), 255), "maps/" + std::string(244, 'n') + ".XXXXXX.tmp");
  EXPECT_EQ(temporary_pattern("maps/" + std::string(245, 'n'), 255), "maps/.XXXXXX.tmp");
  EXPECT_EQ(temporary_pattern(std::string(255, 'n'), 255), ".XXXXXX.tmp");
}

// Opened for writing: a folder and a read-only file are refused with the
// reason; a new file is made beside the name, nothing under it until the
// commit.
TEST(OutputTarget, OpensANewFileBesideTheNameAndRefusesWhatItMayNotWrite) {
  Folder folder;
  std::string temporary;
  EXPECT_EQ(open_output(examine_output(folder / "sub"), temporary), -1);
  EXPECT_EQ(errno, EISDIR);
  fs::permissions(folder.path / "file.csv", fs::perms::owner_read);
  const OutputTarget read_only = examine_output(folder / "file.csv");
  EXPECT_EQ(open_output(read_only, temporary), -1);
  EXPECT_EQ(output_error_text(read_only, errno), "it is read-only");

  const OutputTarget fresh = examine_output(folder / "to-new");
  const int fd = open_output(fresh, temporary);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(fs::path(temporary).parent_path(), folder.path / "sub");
  EXPECT_FALSE(fs::exists(folder.path / "sub" / "new.csv"));
  EXPECT_TRUE(commit_output(fresh, temporary));
  EXPECT_TRUE(fs::exists(folder.path / "sub" / "new.csv"));
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_TRUE(fs::is_symlink(folder.path / "to-new"));
}

}  // namespace
}  // namespace platform
