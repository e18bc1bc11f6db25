/*
 * Checks copy_data_files on a temporary installed folder and working folder that Folders builds
 * afresh for each case. A full copy must match its sources byte for byte and give a four-line
 * report. Each refusal must give one line and leave the working folder exactly as it was.
 */
#include "control/init_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "control/exit_codes.h"

namespace control {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so "\r\n" and other bytes come back unchanged and the comparison is exact.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The root's name joins the run's random seed and the test's name, so tests in the same run never
// share a folder. Leftovers from an earlier run are removed before the folders are made.
struct Folders {
  fs::path root = fs::temp_directory_path() /
                  ("init_data_test." + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "." +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path installed = root / "share";
  fs::path work = root / "work";
  Folders() {
    fs::remove_all(root);
    fs::create_directories(installed);
    fs::create_directories(work);
    // The contents include "\r\n" and an escape byte, which a copy that changed bytes would not
    // reproduce.
    write(installed / "matlpars.dat", "COPPER    T-melt  1.35600000000000E+0003\r\n");
    write(installed / "matlrefs.dat", "\x1b" "COPPER\nFA Table 4.1\n\x1b\n");
    write(installed / "creep-tests.csv", "material,temperature_c,stress_mpa\nCOPPER,500,10\n");
  }
  ~Folders() { fs::remove_all(root); }
};

TEST(InitData, CopiesEveryFileByteForByte) {
  Folders f;
  std::vector<std::string> report;
  EXPECT_EQ(copy_data_files(f.installed, f.work, report), exit_ok);
  for (const char* name : {"matlpars.dat", "matlrefs.dat", "creep-tests.csv"})
    EXPECT_EQ(read(f.work / name), read(f.installed / name)) << name;
  // Three "Copied" lines, one per file in the order checked, then the closing "ready" line.
  ASSERT_EQ(report.size(), 4u);
  EXPECT_EQ(report[0], "Copied " + (f.installed / "matlpars.dat").string() + " to matlpars.dat");
}

// A refusal names the file and leaves the folder exactly as it was: the
// user's own data file is never overwritten, and no half set is copied.
TEST(InitData, RefusesWithoutTouchingTheFolder) {
  struct Case {
    const char* existing;   // a file already in the working folder
    const char* missing;    // an installed file that is not there
    const char* expected;   // the report's line
  };
  const Case cases[] = {
      {"matlpars.dat", nullptr, "matlpars.dat exists here already: nothing copied, nothing overwritten."},
      {"matlrefs.dat", nullptr, "matlrefs.dat exists here already: nothing copied, nothing overwritten."},
      {nullptr, "matlrefs.dat", "matlrefs.dat cannot be found: nothing copied."},
      {"creep-tests.csv", nullptr, "creep-tests.csv exists here already: nothing copied, nothing overwritten."},
  };
  for (const Case& c : cases) {
    // A fresh Folders for each case. The one before it was removed when it went out of scope.
    Folders f;
    if (c.existing) write(f.work / c.existing, "my own data\n");
    if (c.missing) fs::remove(f.installed / c.missing);
    std::vector<std::string> report;
    EXPECT_EQ(copy_data_files(f.installed, f.work, report), exit_output_failed);
    ASSERT_EQ(report.size(), 1u);
    // A substring match, because the refusal of a missing file starts with the installed file's
    // full path.
    EXPECT_NE(report[0].find(c.expected), std::string::npos) << report[0];
    int files = 0;
    // Anything in the working folder other than the user's own file would be a partial copy.
    for (const auto& entry : fs::directory_iterator(f.work)) {
      ++files;
      EXPECT_EQ(read(entry.path()), "my own data\n") << entry.path();
    }
    EXPECT_EQ(files, c.existing ? 1 : 0);
  }
}

}  // namespace
}  // namespace control
