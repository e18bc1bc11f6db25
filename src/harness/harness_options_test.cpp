/*
 * Tests parse_harness_command_line inside a fresh temporary folder per test, made current for the
 * test's duration, so data-set and listing files named relatively are created there and removed
 * afterwards. Parse runs one parse against a console that writes into a string and records the
 * ProgramExit code that ended it. settings turns the resulting options into a short word list, so
 * each case compares a single string.
 */
#include "harness/harness_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/display.h"
#include "platform/process.h"

namespace harness {
namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh folder of its own, so relative names of data sets
// and listing files land there.
class HarnessCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "harness-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, hence the writable buffer. If no folder is made, the
    // assertion stops the test before the directory changes.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    // The process returns to the saved folder before the test folder is removed.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  static void touch(const std::string& name) { std::ofstream(name) << "x\n"; }

  fs::path folder_, previous_;
};

// Parses on a console of its own; keeps the output and the exit code of a
// run the parse ended (-1 when it returned).
struct Parse {
  // The display is finished whether the parse returned or ended the run, so out holds everything
  // written.
  explicit Parse(std::vector<std::string> args) {
    console.set_display(&display);
    try {
      parse_harness_command_line(console, "KORV  ", args, options);
    } catch (const platform::ProgramExit& end) {
      // exit_code stays -1 when the parse returns normally.
      exit_code = end.code;
    }
    display.finish();
  }
  // Members are built in declaration order: out exists before display takes its address, and
  // display exists before the constructor body attaches it.
  std::string out;
  platform::StreamDisplay display{&out};
  platform::Console console;
  HarnessOptions options;
  int exit_code = -1;
};

// The settings that differ from the initial values, in a fixed order.
std::string settings(const HarnessOptions& o) {
  std::string s;
  auto add = [&s](bool on, const std::string& word) {
    if (on) s += (s.empty() ? "" : " ") + word;
  };
  add(o.name_given, "name=" + o.data_name);
  // A data name that was recorded but not accepted shows as unaccepted=.
  add(!o.name_given && !o.data_name.empty(), "unaccepted=" + o.data_name);
  add(o.fast_run, "fast_run");
  add(o.demo_pause, "demo_pause");
  add(!o.stress_map, "!stress_map");
  add(!o.temperature_map, "!temperature_map");
  add(o.print_listing, "print_listing");
  add(o.file_listing, "file=" + o.listing_file_name);
  // A listing name recorded without a file listing shows as unused=.
  add(!o.file_listing && !o.listing_file_name.empty(), "unused=" + o.listing_file_name);
  add(o.olivetti_plot, "olivetti_plot");
  add(o.stress_pic.requested || o.stress_hpgl.requested || o.temperature_pic.requested ||
          o.temperature_hpgl.requested,
      "plot_file");
  add(o.data_check_warning, "data_check_warning");
  return s;
}

TEST_F(HarnessCommandLine, RecordedSettings) {
  // Both files of each data set exist, so cu and Ni are accepted.
  touch("cu.p");
  touch("cu.v");
  touch("Ni.p");
  touch("Ni.v");
  // "/w:" has no name and only asks for the printer. /w after /w:a.lst sets print_listing again
  // but leaves the file listing. A later data name replaces an earlier one.
  struct Case {
    std::vector<std::string> args;
    std::string settings;
  } cases[] = {
      {{}, ""},
      {{"/f"}, "fast_run"},
      {{"-F"}, "fast_run"},
      {{"/D"}, "fast_run demo_pause"},
      {{"/o"}, "olivetti_plot"},
      {{"/s-", "-T-"}, "!stress_map !temperature_map"},
      {{"/s-x"}, "!stress_map"},
      // Unknown letters, other third characters and lone "/" or "-" do nothing.
      {{"/s+", "/t", "/sx", "/x", "/", "-", "--"}, ""},
      {{"/w"}, "print_listing"},
      {{"/w:"}, "print_listing"},
      {{"/w:a.lst"}, "file=a.lst"},
      {{"/WXa.lst"}, "file=a.lst"},
      {{"/w", "/w:a.lst"}, "file=a.lst"},
      {{"/w:a.lst", "/w"}, "print_listing file=a.lst"},
      {{"cu", "/f", "Ni"}, "name=Ni fast_run"},
  };
  for (const Case& c : cases) {
    Parse p(c.args);
    std::string label = ::testing::PrintToString(c.args);
    EXPECT_EQ(p.exit_code, -1) << label;
    EXPECT_EQ(settings(p.options), c.settings) << label;
    // None of these arguments writes anything to the console.
    EXPECT_EQ(p.out, "") << label;
  }
}

TEST_F(HarnessCommandLine, ThirtyCharactersAreTheLimit) {
  const std::string name30(30, 'n');
  touch(name30 + ".p");
  touch(name30 + ".v");
  EXPECT_EQ(settings(Parse({name30}).options), "name=" + name30);
  const std::string file30(30, 'f');
  EXPECT_EQ(settings(Parse({"/w:" + file30}).options), "file=" + file30);
  // An accepted /w: name has its listing file written at once.
  EXPECT_TRUE(fs::exists(file30));

  // Each over-long form ends the run with only the length message, including the plot-file option,
  // whose refusal would come later.
  for (const std::string& arg : {name30 + "x", "/w:" + file30 + "x", "/tg:" + file30 + "x"}) {
    Parse p({arg});
    EXPECT_EQ(p.exit_code, 7) << arg;
    EXPECT_EQ(p.out, "Path string too long (>pathlength chars):" + arg + "\n");
  }
}

TEST_F(HarnessCommandLine, AMissingFileStopsTheScanAtOnce) {
  touch("cu.p");
  // The scan stops at cu, so /h never shows its usage text.
  Parse p({"cu", "/h"});
  EXPECT_EQ(p.exit_code, 6);
  EXPECT_EQ(p.out, "ERROR: cu.v does not exist\n");
  // The name is recorded before its files are checked but is not marked as given.
  EXPECT_EQ(p.options.data_name, "cu");
  EXPECT_FALSE(p.options.name_given);
}

}  // namespace
}  // namespace harness
