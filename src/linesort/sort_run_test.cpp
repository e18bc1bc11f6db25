#include "linesort/sort_run.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "linesort/work_file.h"
#include "platform/process.h"

namespace linesort {
namespace {

namespace fs = std::filesystem;

// Types the dialogue's answers, then reports a key press at the given
// waiting test and notes whether the work file was there at that moment.
class PressingKeyboard : public platform::Keyboard {
 public:
  PressingKeyboard(const std::string& answers, int press_at) : answers_(answers), press_at_(press_at) {}
  int read_key() override { return answers_.read_key(); }
  void wait_for_key() override { answers_.wait_for_key(); }
  bool key_pressed() override {
    if (++tests_ < press_at_) return false;
    work_file_at_press = fs::exists(kWorkFileName);
    return true;
  }
  bool work_file_at_press = false;

 private:
  platform::ScriptedKeyboard answers_;
  int press_at_;
  int tests_ = 0;
};

class SortRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("linesort-run-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
    std::ofstream in("in.txt", std::ios::binary);
    for (int i = 0; i < kLines; ++i) {
      lines_.push_back("line " + std::to_string((i * 7919) % kLines + 100000));
      in << lines_.back() << "\n";
    }
    std::sort(lines_.begin(), lines_.end());
    std::ofstream("out.txt", std::ios::binary) << "old\n";
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(folder_);
  }

  // Runs the program with little memory, so the work file is in use, and
  // a key pressed at the given waiting test.
  void run_pressing_at(int press_at) {
    platform::Console console;
    platform::FixedClock clock;
    PressingKeyboard keyboard("n\r\r", press_at);
    platform::Io io{console, keyboard, clock};
    try {
      run_linesort(io, {"in.txt", "out.txt"}, 20000);
      ADD_FAILURE() << "the key press did not stop the run";
    } catch (const platform::ProgramExit& exit) {
      EXPECT_EQ(exit.code, 0);
    }
    work_file_at_press = keyboard.work_file_at_press;
  }

  static std::string read_file(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The names in the folder: a stopped run leaves no file of its own.
  static std::vector<std::string> folder_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  static constexpr int kLines = 2000;  // more than the 528 that fit in memory
  std::vector<std::string> lines_;
  bool work_file_at_press = false;

 private:
  fs::path home_;
  fs::path folder_;
};

// The suites carry the program's name, so its tests can be picked out by name.
using linesort_sort_run = SortRunTest;

// A stopped sort is no sort: the output file of that name stays as it was.
TEST_F(linesort_sort_run, AKeyPressedWhileReadingOrWritingLeavesTheOutputFileAsItWas) {
  // Every line read is one waiting test; the 101st while writing stops.
  for (int press_at : {kLines / 2, kLines + 101}) {
    SCOPED_TRACE(press_at);
    run_pressing_at(press_at);
    EXPECT_TRUE(work_file_at_press);
    EXPECT_EQ(read_file("out.txt"), "old\n");
    EXPECT_EQ(folder_names(), (std::vector<std::string>{"in.txt", "out.txt"}));
  }
}

TEST(linesort_result_message, NamesEveryResultCode) {
  EXPECT_EQ(result_message(0), "Done with sort and display.");
  EXPECT_EQ(result_message(3), "Error:  not enough memory to sort");
  EXPECT_EQ(result_message(8), "Error:  illegal item length.");
  EXPECT_EQ(result_message(9), "Error:  can only sort 32767 records.");
  EXPECT_EQ(result_message(10), "Error:  disk full or disk write error.");
  EXPECT_EQ(result_message(11), "Error:  disk error during read.");
  EXPECT_EQ(result_message(12), "Error:  directory full or invalid path name");
  for (int code : {1, 2, 4, 7, 13, -1}) EXPECT_EQ(result_message(code), "") << code;
}

}  // namespace
}  // namespace linesort
