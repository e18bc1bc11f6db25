/*
 * Tests the naming and writing of result files. The files go into a temporary folder named by
 * process id, and ProgramExit is caught to read the exit code and the console's text. The cases
 * cover placeholder expansion, which patterns need lines, image formats by ending, a failing write
 * ending with code 4, refusal of data and read-only files, and "-" going to the standard output.
 */
#include "control/plot_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/display.h"
#include "platform/process.h"

namespace control {
namespace {

namespace fs = std::filesystem;

// "{nam}" is not the placeholder, so it is copied through as it stands.
TEST(PlotFileName, TheMaterialNameStandsInForEveryPlaceholder) {
  struct Case {
    const char* pattern;
    const char* material;
    const char* name;
  } cases[] = {
      {"{name}.png", "COPPER", "COPPER.png"},
      {"maps/{name}-{name}.svg", "ICE", "maps/ICE-ICE.svg"},
      {"plot.png", "COPPER", "plot.png"},
      {"{name}.svg", "A/B\\C", "A_B_C.svg"},
      {"{nam}{name}.png", "X", "{nam}X.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(plot_file_name(c.pattern, c.material), c.name) << c.pattern;
}

TEST(PlotFileName, OnlyADrawingNeedsTheLines) {
  EXPECT_FALSE(plot_files_need_lines({}));
  // The ending's case does not matter: "b.PNG" is still an image.
  EXPECT_FALSE(plot_files_need_lines({"{name}.png", "b.PNG"}));
  EXPECT_TRUE(plot_files_need_lines({"a.png", "{name}.svg"}));
}

struct Folder {
  // The process id keeps test processes running at the same time out of each other's folders.
  fs::path path = fs::temp_directory_path() / ("plot-files-" + std::to_string(getpid()));
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
};

// A file shorter than n leaves trailing zero bytes, so the comparison with the expected start
// fails.
std::string head(const fs::path& file, size_t n) {
  std::string bytes(n, '\0');
  std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(n));
  return bytes;
}

TEST(SavePlotFiles, EachFileInItsFormat) {
  Folder folder;
  platform::Graphics graphics;
  graphics.init(platform::driver_cga, platform::mode_cga_hi);
  graphics.line(0, 0, 639, 199);
  platform::Console console;
  save_plot_files(console, graphics,
                  {(folder.path / "{name}.png").string(), (folder.path / "{name}.SVG").string()}, "NACL");
  // The PNG file signature shows the ".png" pattern was written as an image.
  EXPECT_EQ(head(folder.path / "NACL.png", 8), "\x89PNG\r\n\x1a\n");
  // The upper-case ".SVG" ending is still written as a drawing.
  EXPECT_EQ(head(folder.path / "NACL.SVG", 5), "<?xml");
}

TEST(SavePlotFiles, AFileThatCannotBeWrittenEndsTheRunWithCodeFour) {
  Folder folder;
  platform::Graphics graphics;
  graphics.init(platform::driver_detect, 0);
  std::string out;
  platform::StreamDisplay display(&out);
  platform::Console console;
  console.set_display(&display);
  std::string good = (folder.path / "{name}.svg").string();
  std::string bad = (folder.path / "no-such-folder" / "{name}.png").string();
  try {
    // The good pattern comes first, so its file exists before the bad one ends the run.
    save_plot_files(console, graphics, {good, bad}, "LEAD");
    ADD_FAILURE() << "no end";
  } catch (const platform::ProgramExit& end) {
    EXPECT_EQ(end.code, 4);
  }
  std::string named = (folder.path / "no-such-folder" / "LEAD.png").string();
  std::erase(out, '\n');  // the 80-column console wraps a long line
  EXPECT_EQ(out, "Cannot write the plot file \"" + named + "\": No such file or directory");
  EXPECT_TRUE(fs::exists(folder.path / "LEAD.svg")) << "what was written stays";
}

// The end of a run that a file ends: the exit code, and the console's
// lines unwrapped.
struct Ending {
  int code = -1;
  std::string lines;
};

// Runs save on a console writing into a string. The code is 0 when save returns and the exit code
// when it ends the run.
template <class Save>
Ending ending_of(Save save) {
  std::string out;
  platform::StreamDisplay display(&out);
  platform::Console console;
  console.set_display(&display);
  Ending ending;
  try {
    save(console);
    ending.code = 0;
  } catch (const platform::ProgramExit& end) {
    ending.code = end.code;
  }
  std::erase(out, '\n');
  ending.lines = out;
  return ending;
}

// "{name}" is known only once a material is: the program's data files and
// read-only files are refused then, before any file of the map is written;
// at the start, only the names without it.
TEST(RefuseProtectedFiles, ByTheNameForTheMaterial) {
  Folder folder;
  const fs::path home = fs::current_path();
  // Relative names such as "kept.csv" and "matlpars.dat" are resolved inside the test folder. The
  // old directory is restored at the end.
  fs::current_path(folder.path);
  std::ofstream("kept.csv") << "kept";
  // With only owner read permission left, the file counts as read-only, as the third case expects.
  fs::permissions("kept.csv", fs::perms::owner_read);
  struct Case {
    const char* pattern;
    std::optional<std::string> material;  // none at the start
    const char* line;                     // nullptr: nothing refused
  } cases[] = {
      {"{name}.DAT", "MATLPARS",
       "Cannot write the data file \"MATLPARS.DAT\": it is the data file matlpars.dat"},
      {"../x/{name}.bak", "matlrefs",
       "Cannot write the data file \"../x/matlrefs.bak\": it is the data file matlrefs.BAK"},
      {"{name}.csv", "kept", "Cannot write the data file \"kept.csv\": it is read-only"},
      {"{name}.DAT", std::nullopt, nullptr},
      {"matlpars.dat", std::nullopt,
       "Cannot write the data file \"matlpars.dat\": it is the data file matlpars.dat"},
      {"{name}.csv", "", nullptr},
      {"{name}.csv", "COPPER", nullptr},
      {"-", "COPPER", nullptr},
  };
  // The "../x/" case shows that a data file is matched by name whatever its folder and letter
  // case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + std::string(" ") + c.material.value_or("(none)"));
    const Ending ending = ending_of([&](platform::Console& console) {
      refuse_protected_files(console, {c.pattern}, kDataKind, c.material);
    });
    // A refused name ends with code 4, and anything else returns normally with code 0 and no
    // console text.
    EXPECT_EQ(ending.code, c.line ? 4 : 0);
    EXPECT_EQ(ending.lines, c.line ? c.line : "");
  }
  fs::current_path(home);
}

TEST(SaveDataFiles, DashIsTheStandardOutput) {
  StandardOutput standard_output;
  const Ending ending = ending_of([&](platform::Console& console) {
    save_data_files(console, "a,b\n", {"-", "-"}, "COPPER", standard_output);
    save_listing_file(console, "listing\n", "-", standard_output);
  });
  EXPECT_EQ(ending.code, 0);
  // The two data writes and the listing are held in the order they were written.
  EXPECT_EQ(standard_output.held(), "a,b\na,b\nlisting\n");
}

}  // namespace
}  // namespace control
