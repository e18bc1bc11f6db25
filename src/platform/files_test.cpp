/*
 * Tests text reading and writing on files in a temporary directory for each process, the full-disk
 * error path through /dev/full, and the mapping from errno to error numbers.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/process.h"

namespace platform {
namespace {

// Each test gets a fresh directory named with the process id, which is removed with its contents
// afterwards.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("files-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(FilesTest, ReadsEveryLineEndAndCutsLongLines) {
  // All line-end kinds in one file. The 300-character line comes back cut to 255, yet the line
  // after it still starts at "last", which has no line end but is read.
  std::ofstream(path("in"), std::ios::binary)
      << "unix\ndos\r\nmac\rlong" << std::string(300, 'x') << "\nlast";
  TextReader reader;
  ASSERT_TRUE(reader.open(path("in")));
  std::string line;
  std::vector<std::string> lines;
  while (reader.read_line(line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "unix");
  EXPECT_EQ(lines[1], "dos");
  EXPECT_EQ(lines[2], "mac");
  EXPECT_EQ(lines[3].size(), kMaxLineLength);
  EXPECT_EQ(lines[4], "last");
}

TEST_F(FilesTest, MissingFilesAndDirectoriesAreNotReadable) {
  EXPECT_FALSE(file_readable(path("none")));
  EXPECT_FALSE(file_readable(dir_.string()));
  EXPECT_FALSE(file_readable(""));
  TextReader reader;
  EXPECT_FALSE(reader.open(path("none")));
}

TEST_F(FilesTest, WritesWithLineFeedsAndAppends) {
  TextWriter writer;
  ASSERT_TRUE(writer.create(path("out")));
  writer.write_line("one");
  writer.close();
  ASSERT_TRUE(writer.append(path("out")));
  writer.write("two");
  writer.write_line();
  writer.close();
  std::ifstream in(path("out"), std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all, "one\ntwo\n");
}

// /dev/full opens, but every write to it fails with ENOSPC. The small write may stay buffered
// until close, so either call may throw, and it must be error_disk_write.
TEST_F(FilesTest, AFullDiskIsAWriteError) {
  TextWriter writer;
  ASSERT_TRUE(writer.create("/dev/full"));
  try {
    writer.write_line("data");
    writer.close();
    FAIL() << "a full disk went unnoticed";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.number, error_disk_write);
  }
}

TEST(ErrorNumbers, FileErrorsMapToRunTimeErrorNumbers) {
  // These are the run-time numbers for file not found, path not found, too many open files, access
  // denied, disk read and disk write.
  EXPECT_EQ(error_number_for_errno(ENOENT, false), 2);
  EXPECT_EQ(error_number_for_errno(ENOTDIR, true), 3);
  EXPECT_EQ(error_number_for_errno(EMFILE, false), 4);
  EXPECT_EQ(error_number_for_errno(EACCES, true), 5);
  EXPECT_EQ(error_number_for_errno(EIO, false), 100);
  EXPECT_EQ(error_number_for_errno(ENOSPC, true), 101);
}

}  // namespace
}  // namespace platform
