/*
 * Writes each case into a temporary file, reads it back with an 80-byte array until at_end()
 * reports the end, and compares the lines. The cases cover each kind of line end, Ctrl-Z in
 * several places, NUL and high bytes, cut lines, a CR LF near the buffer's edge, and names that
 * cannot be opened.
 */
#include "linesort/line_reader.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace linesort {
namespace {

namespace fs = std::filesystem;

class LineReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test programs that run at the same time from sharing a
    // file.
    name_ = (fs::temp_directory_path() / ("linesort-reader-" + std::to_string(getpid()))).string();
  }
  void TearDown() override { fs::remove(name_); }

  std::vector<std::string> lines_of(const std::string& content) {
    std::ofstream(name_, std::ios::binary) << content;
    LineReader reader;
    EXPECT_TRUE(reader.open(name_));
    std::vector<std::string> lines;
    unsigned char text[80];
    // at_end() is asked before every line, so a Ctrl-Z stops the loop; each line is built from its
    // returned length, so NUL bytes survive.
    while (!reader.at_end()) {
      const std::size_t length = reader.read_line(text, sizeof text);
      lines.emplace_back(reinterpret_cast<const char*>(text), length);
    }
    return lines;
  }

  std::string name_;
};

using Lines = std::vector<std::string>;

// The suites carry the program's name, so its tests can be picked out by name.
using linesort_line_reader = LineReaderTest;

TEST_F(linesort_line_reader, SplitsLinesAndStopsAtTheEndOfText) {
  struct Case {
    const char* why;
    std::string content;
    Lines lines;
  };
  const Case cases[] = {
      {"LF", "b\na\n", {"b", "a"}},
      {"CR LF", "b\r\na\r\n", {"b", "a"}},
      {"CR alone", "b\ra\r", {"b", "a"}},
      {"no line end at the end", "b\na", {"b", "a"}},
      {"empty file", "", {}},
      {"one empty line", "\n", {""}},
      {"empty lines kept", "\n\r\n\r", {"", "", ""}},
      {"Ctrl-Z after a line", "a\n\x1a", {"a"}},
      {"Ctrl-Z ends a line and the input", "a\x1a" "b\nc\n", {"a"}},
      {"Ctrl-Z first", "\x1a" "a\n", {}},
      {"NUL and high bytes are data", std::string("a\0b\xff\n", 5), {std::string("a\0b\xff", 4)}},
      {"a long line cut to 80", std::string(100, 'x') + "\nnext\n", {std::string(80, 'x'), "next"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(lines_of(c.content), c.lines);
  }
}

TEST_F(linesort_line_reader, KeepsCrLfTogetherAcrossItsBuffer) {
  // The CR of a line end falls on the last byte of the 64 KiB buffer.
  const std::string first(65535 - 2, 'a');
  const Lines lines = lines_of(first + "\r\nnext\r\n");
  // The first line is far longer than 80 bytes, so only its first 80 come back, and the line after
  // it must still be whole.
  EXPECT_EQ(lines, (Lines{first.substr(0, 80), "next"}));
}

TEST_F(linesort_line_reader, OpensOnlyFilesThatCanBeRead) {
  LineReader reader;
  EXPECT_FALSE(reader.open(name_ + ".missing"));
  // The temporary directory exists and can be opened, but open() refuses a directory.
  EXPECT_FALSE(reader.open(fs::temp_directory_path().string()));
  EXPECT_FALSE(reader.open(""));
}

}  // namespace
}  // namespace linesort
