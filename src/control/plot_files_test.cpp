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
  EXPECT_FALSE(plot_files_need_lines({"{name}.png", "b.PNG"}));
  EXPECT_TRUE(plot_files_need_lines({"a.png", "{name}.svg"}));
}

struct Folder {
  fs::path path = fs::temp_directory_path() / ("plot-files-" + std::to_string(getpid()));
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
};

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
  EXPECT_EQ(head(folder.path / "NACL.png", 8), "\x89PNG\r\n\x1a\n");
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

}  // namespace
}  // namespace control
