// Reading a material from the data files and saving it back, with the
// files on disk: what the user sees, what the files hold afterwards, and
// what is left of them when a save fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "material/catalogue.h"
#include "material/data_files.h"
#include "material/parameter_file.h"
#include "material/test_support.h"
#include "platform/process.h"

namespace material {
namespace {

namespace fs = std::filesystem;
using testing_support::read_file_bytes;
using testing_support::ScratchDirectory;
using testing_support::write_file;

const std::string kEsc(1, 27);

std::string all_rows(const platform::Console& console) {
  std::string text;
  for (int y = 1; y <= platform::Console::kHeight; ++y) text += console.row_text(y) + "\n";
  return text;
}

class DataFilesTest : public ::testing::Test {
 protected:
  // A console and keyboard whose keys are `keys`.
  struct Screen {
    explicit Screen(const std::string& keys) : keyboard(keys) { console.window(10, 1, 70, 25); }
    platform::Console console;
    platform::ScriptedKeyboard keyboard;
    platform::FixedClock clock;
    platform::Io io{console, keyboard, clock};
  };

  // read_material, load_parameters and load_variables as a fast run does.
  MaterialDataSet read(const std::string& name, Screen& screen) {
    MaterialDataSet data;
    Stash stash;
    read_material(screen.io, files, name, stash, data.reference);
    load_parameters(data, stash);
    load_variables(data, stash, true);
    return data;
  }

  ScratchDirectory dir;
  const DataFiles files{"matlpars.dat", "matlrefs.dat"};
};

TEST_F(DataFilesTest, ReadingFillsTheStashAndTheReferenceText) {
  write_file("matlpars.dat", "COPPER    T-melt  1356\nLEAD      T-melt  601\n");
  write_file("matlrefs.dat", kEsc + "LEAD\nPb\n" + kEsc + "\n" + kEsc + "COPPER\nCu text\n" + kEsc + "\n");
  Screen screen("");
  Stash stash;
  ReferenceText reference;
  reference.at(5, 1) = 'x';
  reference.last_row = 5;
  EXPECT_FALSE(read_material(screen.io, files, "COPPER", stash, reference).has_value());
  EXPECT_EQ(stash.entries, std::vector<std::string>{"    T-melt  1356"});
  EXPECT_EQ(reference.last_row, 0);
  EXPECT_EQ(reference.at(0, 1), 'C');
  EXPECT_EQ(reference.at(5, 1), ' ');
  EXPECT_EQ(screen.console.row_text(24, 10, 70),
            "                   READING  THE  DATA                        ");
  EXPECT_EQ(screen.console.cell(29, 24).attr, platform::white);
  EXPECT_EQ(screen.console.text_attr() & 0x0F, platform::yellow);
}

TEST_F(DataFilesTest, AMissingDataFileIsNamedInRedAndAwaitsAKey) {
  write_file("matlrefs.dat", kEsc + "COPPER\nCu\n" + kEsc + "\n");
  Screen screen("k");
  Stash stash;
  stash.entries = {"left over"};
  ReferenceText reference;
  EXPECT_EQ(read_material(screen.io, files, "COPPER", stash, reference), 'k');
  EXPECT_EQ(screen.console.row_text(24, 10, 55), "      NO DATA FILE FOUND !! (matlpars.dat)    ");
  EXPECT_EQ(screen.console.cell(16, 24).attr, platform::red);
  EXPECT_EQ(reference.at(0, 1), 'C');
  MaterialDataSet data;
  try {
    load_parameters(data, stash);
    FAIL() << "an empty stash must end the program";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.code, 7);
  }

  write_file("matlpars.dat", "COPPER T-melt 1356\n");
  fs::remove("matlrefs.dat");
  Screen again("\x1b[Dz");  // Left arrow: an extended key is one key press
  EXPECT_EQ(read_material(again.io, files, "COPPER", stash, reference), 0);
  EXPECT_EQ(again.keyboard.read_key(), 'z');
  EXPECT_EQ(again.console.row_text(24, 10, 55), "      NO DATA FILE FOUND !! (matlrefs.dat)    ");
  EXPECT_EQ(stash.entries.size(), 1u);
  EXPECT_EQ(reference.at(0, 1), ' ');
}

TEST_F(DataFilesTest, AFullStashIsToldOnTheMessageRow) {
  std::string file;
  for (int i = 0; i < 151; ++i) file += "COPPER T-melt " + std::to_string(i) + "\n";
  write_file("matlpars.dat", file);
  write_file("matlrefs.dat", "");
  Screen screen("");
  Stash stash;
  ReferenceText reference;
  read_material(screen.io, files, "COPPER", stash, reference);
  EXPECT_EQ(stash.entries.size(), 150u);
  EXPECT_EQ(screen.console.row_text(24, 10, 66),
            "Stash full at 150. Too many data items for this material.");
}

TEST_F(DataFilesTest, SavingKeepsThePreviousVersionAsBackupAndTwiceChangesNothing) {
  const std::string original =
      "LEAD      T-melt  601\r\n"
      "COPPER    T-melt  1000\n"
      "COPPER    Colour  red " + std::string(300, 'r') + "\n"
      "NICKEL    T-melt  1726";
  write_file("matlpars.dat", original);
  write_file("matlrefs.dat", "");
  Screen screen("");
  MaterialDataSet data = read("COPPER", screen);
  data.parameters[p_t_melt] = 1356;
  save_parameters(screen.console, "matlpars.dat", data, "COPPER");

  const std::string once = read_file_bytes("matlpars.dat");
  std::string expected =
      "LEAD      T-melt  601\r\n"
      "COPPER    Colour  red " + std::string(300, 'r') + "\n"
      "NICKEL    T-melt  1726\n";
  for (const std::string& line : parameter_lines(data, "COPPER")) expected += line + "\n";
  EXPECT_EQ(once, expected);
  EXPECT_NE(once.find("COPPER    T-melt  1.35600000000000E+0003\n"), std::string::npos);
  EXPECT_EQ(read_file_bytes("matlpars.BAK"), original);
  EXPECT_FALSE(fs::exists("matlpars.TMP"));
  EXPECT_EQ(screen.console.row_text(24, 10, 51), "               SAVING  THE  DATA  TO  DISC");

  save_parameters(screen.console, "matlpars.dat", data, "COPPER");
  EXPECT_EQ(read_file_bytes("matlpars.dat"), once);
  EXPECT_EQ(read_file_bytes("matlpars.BAK"), once);
}

TEST_F(DataFilesTest, VariablesAtTheirDefaultsLeaveNoLines) {
  write_file("matlpars.dat", "COPPER T-melt 1356\nCOPPER KorStN 40\nCOPPER KorGsz 20\n");
  write_file("matlrefs.dat", "");
  Screen screen("");
  MaterialDataSet data = read("COPPER", screen);
  data.variables[v_kor_gsz] = 100;
  save_variables(screen.console, "matlpars.dat", data, "COPPER");
  EXPECT_EQ(read_file_bytes("matlpars.dat"), "COPPER T-melt 1356\n");
}

TEST_F(DataFilesTest, AMaterialOfVariableLinesAloneStaysInTheFile) {
  write_file("matlpars.dat", "LEAD T-melt 601\nCOPPER KorGsz 20\n");
  write_file("matlrefs.dat", "");
  Screen screen("");
  MaterialDataSet data = read("COPPER", screen);
  data.variables[v_kor_gsz] = 100;  // back to its default
  save_variables(screen.console, "matlpars.dat", data, "COPPER");
  Stash stash;
  read_material(screen.io, files, "COPPER", stash, data.reference);
  EXPECT_EQ(stash.entries.size(), 1u);
  EXPECT_EQ(catalogue_names(split_lines(read_file_bytes("matlpars.dat"))),
            (std::vector<std::string>{"LEAD", "COPPER"}));
  EXPECT_EQ(read("COPPER", screen).variables, data.variables);
}

TEST_F(DataFilesTest, ReferenceBlockIsSavedAndTracedInTheDiagnosticFile) {
  write_file("matlpars.dat", "COPPER T-melt 1356\n");
  write_file("matlrefs.dat", kEsc + "COPPER\nold\n" + kEsc + "\n" + kEsc + "LEAD\nPb\n" + kEsc + "\n");
  Screen screen("");
  MaterialDataSet data = read("COPPER", screen);
  data.reference.at(0, 1) = 'N';
  platform::TextWriter diagnostic;
  ASSERT_TRUE(diagnostic.create("debug.txt"));
  save_references(screen.console, "matlrefs.dat", data.reference, "COPPER", &diagnostic);
  diagnostic.close();

  const std::string block = kEsc + "COPPER\nNld" + std::string(58, ' ') + "\n" + kEsc + "\n";
  EXPECT_EQ(read_file_bytes("debug.txt"), block);
  EXPECT_EQ(read_file_bytes("matlrefs.dat"), kEsc + "LEAD\nPb\n" + kEsc + "\n" + block);
  EXPECT_EQ(read("COPPER", screen).reference.at(0, 1), 'N');
}

// Every shipped material read and saved back, in the order of the file,
// gives the files back unchanged, byte for byte.
TEST_F(DataFilesTest, ShippedDataSurvivesReadingAndSavingEveryMaterial) {
  fs::copy_file(fs::path(KORVEL_DATA_DIR) / "matlpars.dat", "matlpars.dat");
  fs::copy_file(fs::path(KORVEL_DATA_DIR) / "matlrefs.dat", "matlrefs.dat");
  const std::string parameters = read_file_bytes("matlpars.dat");
  const std::string references = read_file_bytes("matlrefs.dat");
  Screen screen("");
  MaterialCatalogue catalogue;
  scan_material_catalogue(screen.console, false, "matlpars.dat", catalogue);
  ASSERT_EQ(catalogue.names.size(), 13u);
  for (const std::string& name : catalogue.names) {
    SCOPED_TRACE(name);
    MaterialDataSet data = read(name, screen);
    save_parameters(screen.console, "matlpars.dat", data, name);
    save_variables(screen.console, "matlpars.dat", data, name);
    save_references(screen.console, "matlrefs.dat", data.reference, name, nullptr);
    MaterialDataSet again = read(name, screen);
    EXPECT_EQ(again.parameters, data.parameters);
    EXPECT_EQ(again.variables, data.variables);
    EXPECT_EQ(again.reference.cells, data.reference.cells);
  }
  EXPECT_EQ(read_file_bytes("matlpars.dat"), parameters);
  EXPECT_EQ(read_file_bytes("matlrefs.dat"), references);
}

// The failures a save checks for itself: the file is left as it was, and
// the program ends with code 4 after saying why.
TEST_F(DataFilesTest, SaveThatCannotStartEndsWithCode4AndTouchesNothing) {
  Screen screen("");
  MaterialDataSet data;
  auto expect_exit_4 = [&](const std::string& message) {
    try {
      save_parameters(screen.console, "matlpars.dat", data, "COPPER");
      ADD_FAILURE() << "no exit";
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.code, 4);
    }
    EXPECT_NE(all_rows(screen.console).find(message), std::string::npos) << message;
  };

  expect_exit_4("ERROR: Cannot open an Input File");
  EXPECT_NE(all_rows(screen.console).find("Cannot open file \"matlpars.dat\""), std::string::npos);
  EXPECT_FALSE(fs::exists("matlpars.TMP"));

  write_file("matlpars.dat", "COPPER T-melt 1356\n");
  write_file("matlpars.BAK", "older");
  fs::create_directory("matlpars.TMP");
  expect_exit_4("ERROR: Cannot open an Output File");
  EXPECT_NE(all_rows(screen.console).find("Cannot open file \"matlpars.TMP\""), std::string::npos);
  EXPECT_EQ(read_file_bytes("matlpars.dat"), "COPPER T-melt 1356\n");
  EXPECT_EQ(read_file_bytes("matlpars.BAK"), "older");
}

// Runs a save in a child process set up by `prepare`, which ends with the
// program's exit code, or the number of a run-time error.
void save_in_child(const DataFiles& files, void (*prepare)()) {
  prepare();
  platform::Console console;
  console.window(10, 1, 70, 25);
  MaterialDataSet data;
  data.parameters.fill(1);
  int code = 0;
  try {
    save_parameters(console, files.parameters, data, "COPPER");
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  } catch (const platform::RuntimeError& e) {
    code = e.number;
  }
  std::fputs(all_rows(console).c_str(), stderr);
  _exit(code);
}

// The children below must fork from this process as it is, in the scratch
// directory, rather than run the test again from its start.
TEST_F(DataFilesTest, SaveIntoAReadOnlyDirectory) {
  GTEST_FLAG_SET(death_test_style, "fast");
  write_file("matlpars.dat", "COPPER T-melt 1356\n");
  fs::permissions("matlpars.dat", fs::perms::all);  // the file itself may be written
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  // The child gives up any right to ignore permissions.
  EXPECT_EXIT(save_in_child(files, [] {
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
              }),
              ::testing::ExitedWithCode(4), "Cannot open file \"matlpars.TMP\"");
  EXPECT_EQ(read_file_bytes("matlpars.dat"), "COPPER T-melt 1356\n");
  EXPECT_FALSE(fs::exists("matlpars.TMP"));
  EXPECT_FALSE(fs::exists("matlpars.BAK"));
}

TEST_F(DataFilesTest, AReadOnlyDataFileIsNotReplaced) {
  GTEST_FLAG_SET(death_test_style, "fast");
  write_file("matlpars.dat", "COPPER T-melt 1356\n");
  fs::permissions("matlpars.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder lets anyone replace the file; only the file says no.
  fs::permissions(dir.path(), fs::perms::all);
  EXPECT_EXIT(save_in_child(files, [] {
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
              }),
              ::testing::ExitedWithCode(4), "Cannot open an Output File.*\n.*Cannot open file \"matlpars.dat\"");
  EXPECT_EQ(read_file_bytes("matlpars.dat"), "COPPER T-melt 1356\n");
  EXPECT_EQ(fs::status("matlpars.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(fs::exists("matlpars.TMP"));
  EXPECT_FALSE(fs::exists("matlpars.BAK"));
}

TEST_F(DataFilesTest, ATrialOfTheTemporaryFileOnAFullDiskLeavesNoFile) {
  GTEST_FLAG_SET(death_test_style, "fast");
  write_file("matlpars.dat", "COPPER T-melt 1356\n");
  // No room even for the trial line (nor for the child's report, which
  // goes into a file too).
  EXPECT_EXIT(save_in_child(files, [] {
                signal(SIGXFSZ, SIG_IGN);
                rlimit limit{0, 0};
                setrlimit(RLIMIT_FSIZE, &limit);
              }),
              ::testing::ExitedWithCode(4), "");
  EXPECT_EQ(read_file_bytes("matlpars.dat"), "COPPER T-melt 1356\n");
  EXPECT_FALSE(fs::exists("matlpars.TMP"));
}

TEST_F(DataFilesTest, SaveOntoAFullDisk) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string original = "COPPER T-melt 1356\n";
  write_file("matlpars.dat", original);
  write_file("matlpars.BAK", "older");
  // Room for the trial line of the temporary file, not for the new data:
  // the disk fills up half-way through the save.
  EXPECT_EXIT(save_in_child(files, [] {
                signal(SIGXFSZ, SIG_IGN);
                rlimit limit{100, 100};
                setrlimit(RLIMIT_FSIZE, &limit);
              }),
              ::testing::ExitedWithCode(platform::error_disk_write), "");
  EXPECT_EQ(read_file_bytes("matlpars.dat"), original);
  EXPECT_EQ(read_file_bytes("matlpars.BAK"), "older");
  EXPECT_FALSE(fs::exists("matlpars.TMP"));
}

}  // namespace
}  // namespace material
