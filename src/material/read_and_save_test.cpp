// Reading a material from the data files and saving it back, with the
// files on disk: what the user sees, what the files hold afterwards, and
// what is left of them when a save fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "material/baseline.h"
#include "material/catalogue.h"
#include "material/data_files.h"
#include "material/parameter_file.h"
#include "material/rewrite.h"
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

  // Each test is a session of its own: nothing it read is known to the
  // saves of the next (whose folder may have the same name).
  DataFilesTest() { forget_baselines(); }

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
  // Refused by the folder's write bits, as a read-only data file is, by
  // anyone: a child that gives up any right to ignore permissions, and one
  // that keeps them (root, for whom access() says yes).
  const char* refusal = "Cannot open file \"matlpars.dat\".*\n.*The folder \".\" that holds it is read-only";
  EXPECT_EXIT(save_in_child(files, [] {
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
              }),
              ::testing::ExitedWithCode(4), refusal);
  EXPECT_EXIT(save_in_child(files, [] {}), ::testing::ExitedWithCode(4), refusal);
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

// The saves below change COPPER of these files: its melting point or its
// reference text. LEAD's lines are there to be kept.
const std::string kParameters = "COPPER    T-melt  1356\nLEAD      T-melt  601\n";
const std::string kReferences = kEsc + "COPPER\nold\n" + kEsc + "\n" + kEsc + "LEAD\nPb\n" + kEsc + "\n";
const std::string kNewMeltingPoint = "COPPER    T-melt  1.40000000000000E+0003\n";
const std::string kNewReference = kEsc + "COPPER\nNew" + std::string(58, ' ') + "\n" + kEsc + "\n";

enum class Saved { parameters, references };

const char* file_name(Saved saved) { return saved == Saved::parameters ? "matlpars.dat" : "matlrefs.dat"; }
const std::string& original(Saved saved) { return saved == Saved::parameters ? kParameters : kReferences; }
const std::string& change(Saved saved) { return saved == Saved::parameters ? kNewMeltingPoint : kNewReference; }

// COPPER with its melting point and its reference text changed, saved into
// `file` ("matlpars.dat" or "matlrefs.dat", or another name for them).
// The save of a session that read nothing before it.
void save_copper(platform::Console& console, Saved saved, const std::string& file) {
  forget_baselines();
  MaterialDataSet data = testing_support::copper();
  data.parameters[p_t_melt] = 1400;
  data.reference = ReferenceText{};
  const std::string text = "New";
  for (size_t c = 0; c < text.size(); ++c) data.reference.at(0, static_cast<int>(c) + 1) = text[c];
  if (saved == Saved::parameters)
    save_parameters(console, file, data, "COPPER");
  else
    save_references(console, file, data.reference, "COPPER", nullptr);
}

// The exit code of a save that ends the program (-1 when it does not), with
// the screen's text left in `rows`.
int save_exit_code(Saved saved, const std::string& file, std::string& rows) {
  platform::Console console;
  console.window(10, 1, 70, 25);
  int code = -1;
  try {
    save_copper(console, saved, file);
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  rows = all_rows(console);
  return code;
}

bool has_text(const std::string& rows, const std::string& text) { return rows.find(text) != std::string::npos; }

// A data file without any write bit was made read-only on purpose: it is
// refused whoever runs the program, root too (access() tells root yes
// whatever the bits say), and the message says why.
TEST_F(DataFilesTest, AReadOnlyDataFileIsRefusedWhoeverSavesIt) {
  using fs::perms;
  const struct {
    Saved saved;
    perms mode;
  } cases[] = {
      {Saved::parameters, perms::owner_read | perms::group_read | perms::others_read},
      {Saved::parameters, perms::owner_read},
      {Saved::references, perms::owner_read | perms::owner_exec | perms::group_read},
  };
  for (const auto& c : cases) {
    const std::string file = file_name(c.saved);
    SCOPED_TRACE(file + " " + std::to_string(static_cast<int>(c.mode)));
    write_file(file, original(c.saved));
    fs::permissions(file, c.mode);
    std::string rows;
    EXPECT_EQ(save_exit_code(c.saved, file, rows), 4);
    EXPECT_TRUE(has_text(rows, "ERROR: Cannot open an Output File")) << rows;
    EXPECT_TRUE(has_text(rows, "Cannot open file \"" + file + "\"")) << rows;
    EXPECT_TRUE(has_text(rows, "\"" + file + "\" is read-only")) << rows;
    EXPECT_EQ(read_file_bytes(file), original(c.saved));
    EXPECT_EQ(fs::status(file).permissions() & perms::all, c.mode);
    EXPECT_FALSE(fs::exists(derived_file_name(file, ".TMP")));
    EXPECT_FALSE(fs::exists(derived_file_name(file, ".BAK")));
    fs::permissions(file, perms::owner_all);
  }
}

// A data file shared from another folder by a symbolic link stays shared:
// the save goes to the file the link leads to, with its ".TMP" and ".BAK"
// beside it, and every link on the way is left as it was.
TEST_F(DataFilesTest, ASymbolicLinkIsSavedThrough) {
  const std::string shared = (dir.path() / "shared").string();
  const struct {
    Saved saved;
    std::string target;  // of the link "matlpars.dat" or "matlrefs.dat"
    std::string second_link;  // a link on the way to the file, if any
  } cases[] = {
      {Saved::parameters, "shared/matlpars.dat", ""},
      {Saved::references, shared + "/matlrefs.dat", ""},
      {Saved::parameters, "chain.dat", "shared/matlpars.dat"},
      {Saved::parameters, "shared/copper.dat", ""},
  };
  for (const auto& c : cases) {
    const std::string file = file_name(c.saved);
    SCOPED_TRACE(file + " -> " + c.target);
    fs::remove_all("shared");
    fs::create_directory("shared");
    const std::string real = c.second_link.empty() ? c.target : c.second_link;
    write_file(real, original(c.saved));
    if (!c.second_link.empty()) fs::create_symlink(fs::absolute(c.second_link), c.target);
    fs::create_symlink(c.target, file);

    Screen screen("");
    save_copper(screen.console, c.saved, file);

    ASSERT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file).string(), c.target);
    if (!c.second_link.empty()) {
      EXPECT_TRUE(fs::is_symlink(c.target));
    }
    const std::string saved = read_file_bytes(real);
    EXPECT_NE(saved.find(change(c.saved)), std::string::npos) << saved;
    EXPECT_NE(saved.find("LEAD"), std::string::npos) << saved;
    EXPECT_EQ(read_file_bytes(file), saved);
    // The backup is the shared file as it was, beside it; nothing is left
    // beside the link.
    EXPECT_EQ(read_file_bytes(derived_file_name(real, ".BAK")), original(c.saved));
    EXPECT_FALSE(fs::exists(derived_file_name(real, ".TMP")));
    EXPECT_FALSE(fs::exists(derived_file_name(file, ".BAK")));
    EXPECT_FALSE(fs::exists(derived_file_name(file, ".TMP")));
    fs::remove(file);
    if (!c.second_link.empty()) fs::remove(c.target);
  }
}

TEST_F(DataFilesTest, ALinkToNoFileIsNotSavedThrough) {
  fs::create_symlink("shared/matlpars.dat", "matlpars.dat");
  std::string rows;
  EXPECT_EQ(save_exit_code(Saved::parameters, "matlpars.dat", rows), 4);
  EXPECT_TRUE(has_text(rows, "ERROR: Cannot open an Input File")) << rows;
  EXPECT_TRUE(has_text(rows, "Cannot open file \"matlpars.dat\"")) << rows;
  EXPECT_TRUE(fs::is_symlink("matlpars.dat"));
  EXPECT_FALSE(fs::exists("shared"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// A ".TMP" file left by a save that was killed is the save's own scratch:
// it is replaced, and whatever it is (a link included) nothing else is
// written through it.
TEST_F(DataFilesTest, ATemporaryFileLeftByAKilledSaveIsReplaced) {
  const std::string victim = "victim";
  for (const std::string left : {"file", "link", "empty"}) {
    SCOPED_TRACE(left);
    fs::remove("matlpars.dat");
    fs::remove("matlpars.BAK");
    write_file("matlpars.dat", kParameters);
    write_file(victim, "not a data file\n");
    if (left == "link")
      fs::create_symlink(victim, "matlpars.TMP");
    else
      write_file("matlpars.TMP", left == "file" ? "COPPER    T-mel" : "");
    Screen screen("");
    save_copper(screen.console, Saved::parameters, "matlpars.dat");
    EXPECT_FALSE(fs::is_symlink("matlpars.dat"));
    const std::string saved = read_file_bytes("matlpars.dat");
    EXPECT_EQ(saved.rfind("LEAD      T-melt  601\n", 0), 0u) << saved;
    EXPECT_NE(saved.find(kNewMeltingPoint), std::string::npos) << saved;
    EXPECT_EQ(read_file_bytes("matlpars.BAK"), kParameters);
    EXPECT_EQ(read_file_bytes(victim), "not a data file\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status("matlpars.TMP")));
  }
}

// Another program's save holds the lock of the folder (a flock on the
// folder itself) while it replaces the file. A save waits for it, then
// starts from the file that program left: both changes are kept.
TEST_F(DataFilesTest, ASaveWaitsForAnotherSaveOfTheFolder) {
  const struct {
    Saved saved;
    bool linked;  // the data file a link into the folder "shared"
  } cases[] = {{Saved::parameters, false}, {Saved::references, false}, {Saved::parameters, true}};
  for (const auto& c : cases) {
    const std::string file = file_name(c.saved);
    SCOPED_TRACE(file + (c.linked ? " linked" : ""));
    fs::remove_all("shared");
    fs::remove(file);
    fs::create_directory("shared");
    const std::string real = c.linked ? "shared/" + file : file;
    if (c.linked) fs::create_symlink(real, file);
    write_file(real, original(c.saved));
    const std::string others = c.saved == Saved::parameters
                                   ? "NICKEL    T-melt  1726\n"
                                   : kEsc + "NICKEL\nNi\n" + kEsc + "\n";

    const int folder = ::open(c.linked ? "shared" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      write_file(real + ".new", original(c.saved) + others);
      fs::rename(real + ".new", real);
      ::close(folder);
    });
    Screen screen("");
    save_copper(screen.console, c.saved, file);
    other.join();

    const std::string saved = read_file_bytes(real);
    EXPECT_NE(saved.find(others), std::string::npos) << saved;
    EXPECT_NE(saved.find(change(c.saved)), std::string::npos) << saved;
    EXPECT_EQ(read_file_bytes(derived_file_name(real, ".BAK")), original(c.saved) + others);
    EXPECT_EQ(fs::is_symlink(file), c.linked);
  }
}

// The contents of a save in the tests below: the lines read, copied, and
// one line more. The lines of every call are kept.
struct AddedLine {
  std::string operator()(const std::vector<FileLine>& lines) {
    std::string contents;
    for (const FileLine& line : lines) append_copy(contents, line);
    append_new_line(contents, "COPPER    T-melt  1400");
    read.push_back(contents);
    return contents;
  }
  std::vector<std::string> read;  // what each call made
};

// The exit code of save_data_file (-1 when it does not end the program),
// with the screen's text in `rows`.
int save_exit_code(const MakeContents& make, std::chrono::milliseconds wait, std::string& rows) {
  platform::Console console;
  console.window(10, 1, 70, 25);
  int code = -1;
  try {
    save_data_file(console, "matlpars.dat", make, wait);
  } catch (const platform::ProgramExit& e) {
    code = e.code;
  }
  rows = all_rows(console);
  return code;
}

// Another program's save holds the folder longer than the save waits: the
// save gives up, says so, and touches nothing, the old backup included.
TEST_F(DataFilesTest, ASaveGivesUpWhenAnotherSaveKeepsTheFolder) {
  write_file("matlpars.dat", kParameters);
  write_file("matlpars.BAK", "older");
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(folder, LOCK_EX), 0);
  AddedLine make;
  std::string rows;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(save_exit_code(std::ref(make), std::chrono::milliseconds(200), rows), 4);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  ::close(folder);
  EXPECT_TRUE(has_text(rows, "ERROR: Data file in use")) << rows;
  EXPECT_TRUE(has_text(rows, "File \"matlpars.dat\" is being saved by another program")) << rows;
  EXPECT_TRUE(has_text(rows, "Nothing was changed; save again when it is done")) << rows;
  EXPECT_TRUE(make.read.empty());
  EXPECT_EQ(read_file_bytes("matlpars.dat"), kParameters);
  EXPECT_EQ(read_file_bytes("matlpars.BAK"), "older");
  EXPECT_FALSE(fs::exists("matlpars.TMP"));
}

// Sets the time of the file's last change to a fixed moment long ago.
void set_old_time(const char* name) {
  const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimensat(AT_FDCWD, name, times, 0);
}

// A program that takes no lock (an editor) changes the file after the save
// read it: the save sees it before the swap, reads the file again and makes
// its contents from what the file holds then.
TEST_F(DataFilesTest, AFileChangedDuringTheSaveIsReadAgain) {
  const std::string edited = "NICKEL    T-melt  1726\n";
  const struct {
    const char* how;
    void (*change)();
    std::string result;  // the file as the editor left it
  } cases[] = {
      {"appended to", [] { std::ofstream("matlpars.dat", std::ios::app) << "NICKEL    T-melt  1726\n"; },
       kParameters + edited},
      {"replaced by a file of the same size",
       [] {
         write_file("edited", "COPPER    T-melt  1357\nLEAD      T-melt  601\n");
         fs::rename("edited", "matlpars.dat");
       },
       "COPPER    T-melt  1357\nLEAD      T-melt  601\n"},
      {"written over in place, to the same size",
       [] {
         std::fstream file("matlpars.dat", std::ios::in | std::ios::out | std::ios::binary);
         file << "COPPER    T-melt  1358";
         file.close();
         set_old_time("matlpars.dat");
       },
       "COPPER    T-melt  1358\nLEAD      T-melt  601\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    write_file("matlpars.dat", kParameters);
    AddedLine add;
    const MakeContents make = [&](const std::vector<FileLine>& lines) {
      if (add.read.empty()) c.change();
      return add(lines);
    };
    std::string rows;
    EXPECT_EQ(save_exit_code(make, kSaveLockWait, rows), -1) << rows;
    ASSERT_EQ(add.read.size(), 2u);
    EXPECT_EQ(add.read[1], c.result + "COPPER    T-melt  1400\n");
    EXPECT_EQ(read_file_bytes("matlpars.dat"), add.read[1]);
    EXPECT_EQ(read_file_bytes("matlpars.BAK"), c.result);
    EXPECT_FALSE(fs::exists("matlpars.TMP"));
  }
}

// A file that changes under every read: the save gives up rather than
// lose a change, says so, and leaves the file as the other program did.
TEST_F(DataFilesTest, AFileThatKeepsChangingIsNotSaved) {
  write_file("matlpars.dat", kParameters);
  write_file("matlpars.BAK", "older");
  AddedLine add;
  const MakeContents make = [&](const std::vector<FileLine>& lines) {
    std::ofstream("matlpars.dat", std::ios::app) << "NICKEL    T-melt  1726\n";
    return add(lines);
  };
  std::string rows;
  EXPECT_EQ(save_exit_code(make, kSaveLockWait, rows), 4);
  EXPECT_TRUE(has_text(rows, "ERROR: Data file keeps changing")) << rows;
  EXPECT_TRUE(has_text(rows, "Another program changed \"matlpars.dat\" during the save"))
      << rows;
  EXPECT_TRUE(has_text(rows, "Nothing was saved; the file is as that program left it")) << rows;
  EXPECT_EQ(add.read.size(), 3u);
  std::string left = kParameters;
  for (size_t i = 0; i < add.read.size(); ++i) left += "NICKEL    T-melt  1726\n";
  EXPECT_EQ(read_file_bytes("matlpars.dat"), left);
  EXPECT_EQ(read_file_bytes("matlpars.BAK"), "older");
  EXPECT_FALSE(fs::exists("matlpars.TMP"));
}

}  // namespace
}  // namespace material

namespace material {
namespace {

// Two programs with one material open: this session reads COPPER, another
// program saves the file, then this session saves. What this session did
// not change is kept as the other program left it.
class SessionMergeTest : public DataFilesTest {
 protected:
  static std::string pars_line(const std::string& name, const std::string& key, double value) {
    return parameter_file_line(name, key, value) + "\n";
  }
  // The shipped parameter file, a small one: COPPER, LEAD, and COPPER's
  // KorCnN.
  void write_files() {
    const MaterialDataSet copper = testing_support::copper();
    std::string pars;
    for (const std::string& line : parameter_lines(copper, "COPPER")) pars += line + "\n";
    pars += pars_line("LEAD", "T-melt", 601) + pars_line("LEAD", "ShrMod", 7.3);
    write_file("matlpars.dat", pars);
    write_file("matlrefs.dat", kEsc + "COPPER\nCu\n" + kEsc + "\n" + kEsc + "LEAD\nPb\n" + kEsc + "\n");
  }
  // Another program's save: `from` replaced by `to` in the file.
  static void other_program(const std::string& file, const std::string& from, const std::string& to) {
    std::string bytes = read_file_bytes(file);
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    write_file(file + ".other", bytes);
    fs::rename(file + ".other", file);
  }
  // The save's exit code (-1: saved), the text of the screen's window in
  // `rows`, its rows run together (a long line goes on in the next row).
  static int exit_code_of(const std::function<void()>& save, std::string& rows, platform::Console& console) {
    int code = -1;
    try {
      save();
    } catch (const platform::ProgramExit& e) {
      code = e.code;
    }
    rows.clear();
    for (int y = 1; y <= platform::Console::kHeight; ++y) rows += console.row_text(y, 10, 70);
    return code;
  }
  ~SessionMergeTest() override { set_conflict_question(nullptr); }
};

TEST_F(SessionMergeTest, KeysChangedElsewhereAreKeptAndKeysChangedOnBothSidesAreRefusedOrAsked) {
  const std::string t_melt = pars_line("COPPER", "T-melt", 1356);
  struct Case {
    const char* what;
    KeyTable table;
    int index;          // of the key this session changes
    double ours;        // to this value
    std::string from;   // the other program's change
    std::string to;
    int answer;         // to the question: -1 no question, 1 keep ours, 0 keep theirs
    int exit_code;      // -1: saved
    std::vector<std::string> holds;  // lines the file holds afterwards
    std::string message;             // on the screen
  };
  const Case cases[] = {
      {"another key changed elsewhere", KeyTable::parameters, p_shr_mod, 45, t_melt,
       pars_line("COPPER", "T-melt", 1400), -1, -1,
       {pars_line("COPPER", "T-melt", 1400), pars_line("COPPER", "ShrMod", 45)}, ""},
      {"the same key changed elsewhere", KeyTable::parameters, p_t_melt, 1300, t_melt,
       pars_line("COPPER", "T-melt", 1400), -1, 4, {pars_line("COPPER", "T-melt", 1400)},
       "matlpars.dat: COPPER T-melt was changed by another program (1400) since it was read; nothing was saved"},
      {"the same key changed to the same value", KeyTable::parameters, p_t_melt, 1400, t_melt,
       pars_line("COPPER", "T-melt", 1400), -1, -1, {pars_line("COPPER", "T-melt", 1400)}, ""},
      {"the same key, this session's kept when asked", KeyTable::parameters, p_t_melt, 1300, t_melt,
       pars_line("COPPER", "T-melt", 1400), 1, -1, {pars_line("COPPER", "T-melt", 1300)}, ""},
      {"the same key, the other program's kept when asked", KeyTable::parameters, p_t_melt, 1300, t_melt,
       pars_line("COPPER", "T-melt", 1400), 0, -1, {pars_line("COPPER", "T-melt", 1400)}, ""},
      {"a variable here, a parameter elsewhere", KeyTable::variables, v_kor_cnn, 12, t_melt,
       pars_line("COPPER", "T-melt", 1400), -1, -1,
       {pars_line("COPPER", "T-melt", 1400), pars_line("COPPER", "KorCnN", 12)}, ""},
      {"a variable elsewhere, a parameter here", KeyTable::parameters, p_shr_mod, 45, pars_line("LEAD", "T-melt", 601),
       pars_line("LEAD", "T-melt", 601) + pars_line("COPPER", "KorCnN", 12), -1, -1,
       {pars_line("COPPER", "ShrMod", 45), pars_line("COPPER", "KorCnN", 12), t_melt}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forget_baselines();
    write_files();
    Screen screen("");
    MaterialDataSet data = read("COPPER", screen);
    other_program("matlpars.dat", c.from, c.to);
    (c.table == KeyTable::parameters ? data.parameters[c.index] : data.variables[c.index]) = c.ours;
    std::vector<std::string> asked;
    if (c.answer >= 0)
      set_conflict_question([&](const std::string& what, const std::string& theirs, const std::string& ours) {
        asked.push_back(what + " " + theirs + " " + ours);
        return c.answer == 1;
      });
    else
      set_conflict_question(nullptr);
    const std::string before = read_file_bytes("matlpars.dat");
    std::string rows;
    const int code = exit_code_of(
        [&] {
          if (c.table == KeyTable::parameters)
            save_parameters(screen.console, "matlpars.dat", data, "COPPER");
          else
            save_variables(screen.console, "matlpars.dat", data, "COPPER");
        },
        rows, screen.console);
    EXPECT_EQ(code, c.exit_code);
    const std::string after = read_file_bytes("matlpars.dat");
    for (const std::string& line : c.holds) EXPECT_NE(after.find(line), std::string::npos) << line << after;
    EXPECT_NE(after.find(pars_line("LEAD", "ShrMod", 7.3)), std::string::npos);
    if (code == 4) {
      EXPECT_EQ(after, before);
    }
    if (!c.message.empty()) {
      EXPECT_TRUE(has_text(rows, c.message)) << rows;
    }
    EXPECT_EQ(asked.size(), c.answer >= 0 ? 1u : 0u);
    if (!asked.empty()) {
      EXPECT_EQ(asked[0], "COPPER T-melt 1400 1300");
      // The session goes on with the side chosen.
      EXPECT_EQ(data.parameters[p_t_melt], c.answer == 1 ? 1300 : 1400);
    }
  }
}

TEST_F(SessionMergeTest, ALaterSaveOfTheSameSessionKeepsWhatItTookFromTheFile) {
  write_files();
  Screen screen("");
  MaterialDataSet data = read("COPPER", screen);
  other_program("matlpars.dat", pars_line("COPPER", "T-melt", 1356), pars_line("COPPER", "T-melt", 1400));
  data.parameters[p_shr_mod] = 45;
  save_parameters(screen.console, "matlpars.dat", data, "COPPER");
  // The session goes on with what it saved, the other program's value too.
  EXPECT_EQ(data.parameters[p_t_melt], 1400);
  EXPECT_EQ(data.parameters[p_shr_mod], 45);
  data.parameters[p_burgr] = 3e-10;
  save_parameters(screen.console, "matlpars.dat", data, "COPPER");
  const std::string after = read_file_bytes("matlpars.dat");
  EXPECT_NE(after.find(pars_line("COPPER", "T-melt", 1400)), std::string::npos) << after;
  EXPECT_NE(after.find(pars_line("COPPER", "ShrMod", 45)), std::string::npos) << after;
  EXPECT_NE(after.find(pars_line("COPPER", "Burgr", 3e-10)), std::string::npos) << after;
}

TEST_F(SessionMergeTest, AReferenceBlockIsMergedAsAWhole) {
  const std::string theirs = kEsc + "COPPER\nCu, by the other program\n" + kEsc + "\n";
  struct Case {
    const char* what;
    bool typed_here;
    int exit_code;
    std::string holds;
  };
  const Case cases[] = {
      {"changed elsewhere only", false, -1, kEsc + "COPPER\nCu, by the other program" + std::string(37, ' ') + "\n"},
      {"changed on both sides", true, 4, theirs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forget_baselines();
    write_files();
    Screen screen("");
    MaterialDataSet data = read("COPPER", screen);
    other_program("matlrefs.dat", kEsc + "COPPER\nCu\n" + kEsc + "\n", theirs);
    if (c.typed_here) data.reference.at(0, 1) = 'X';
    std::string rows;
    const int code = exit_code_of(
        [&] { save_references(screen.console, "matlrefs.dat", data.reference, "COPPER", nullptr); }, rows,
        screen.console);
    EXPECT_EQ(code, c.exit_code);
    const std::string after = read_file_bytes("matlrefs.dat");
    EXPECT_NE(after.find(c.holds), std::string::npos) << after;
    if (code == 4) {
      EXPECT_TRUE(has_text(rows, "matlrefs.dat: COPPER reference text was changed by another program")) << rows;
    }
  }
}

// Another program writes the file in two parts: a save that comes between
// them waits for the second part, and refuses when it never comes.
TEST_F(SessionMergeTest, AFileHalfWrittenByAnotherProgramIsWaitedForOrRefused) {
  for (const bool finished : {true, false}) {
    SCOPED_TRACE(finished ? "finished after a moment" : "never finished");
    forget_baselines();
    write_files();
    Screen screen("");
    MaterialDataSet data = read("COPPER", screen);
    data.parameters[p_shr_mod] = 45;
    const std::string whole = read_file_bytes("matlpars.dat") + pars_line("NICKEL", "T-melt", 1726);
    const std::string first_part = whole.substr(0, 100);  // cut inside a line
    write_file("matlpars.dat", first_part);
    std::thread other([&] {
      if (!finished) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      std::ofstream(fs::path("matlpars.dat"), std::ios::binary | std::ios::app) << whole.substr(100);
    });
    std::string rows;
    const int code = exit_code_of([&] { save_parameters(screen.console, "matlpars.dat", data, "COPPER"); },
                                  rows, screen.console);
    other.join();
    const std::string after = read_file_bytes("matlpars.dat");
    if (finished) {
      EXPECT_EQ(code, -1) << rows;
      EXPECT_NE(after.find(pars_line("NICKEL", "T-melt", 1726)), std::string::npos) << after;
      EXPECT_NE(after.find(pars_line("LEAD", "ShrMod", 7.3)), std::string::npos) << after;
      EXPECT_NE(after.find(pars_line("COPPER", "ShrMod", 45)), std::string::npos) << after;
    } else {
      EXPECT_EQ(code, 4);
      EXPECT_EQ(after, first_part);
      EXPECT_TRUE(has_text(rows, "ERROR: Data file incomplete")) << rows;
      EXPECT_TRUE(has_text(rows, "holds less than when it was read")) << rows;
      EXPECT_FALSE(fs::exists("matlpars.TMP"));
    }
  }
}

}  // namespace
}  // namespace material
