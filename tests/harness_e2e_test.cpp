// The two harness programs run as a user's script runs them: redirected, in
// a folder of their own, keys on standard input.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"

namespace {

using e2e::lines_of;
using e2e::run_program;
using e2e::TempFolder;

struct Program {
  const char* path;
  const char* name;  // as the usage text shows it
};
const Program kPrograms[] = {{KORVSHELL_BIN, "KORV  "}, {KORVSHELLS_BIN, "KORVS "}};

std::vector<std::string> usage_lines(const std::string& name) {
  return {
      "usage:  " + name + " <path><dataname> <options>",
      "e.g.    " + name + " \\source\\copper /f /w:\\op\\copper.lst /s-",
      "",
      "/h      help and information only",
      "/f      fast option, no interaction with user",
      "/e      display exit codes only",
      "/s      options for stress map:",
      "          /s+     produce a stress map (default)",
      "          /s-     do not produce a stress map at all",
      "/t      options for temperature map (as for /s)",
      "/w      produce a listing to the printer",
      "/w:<fn> sends the listing to a file instead of the printer",
      "        (<fn> denotes full path & filename)",
      "",
  };
}

const std::vector<std::string> kExitCodeList = {
    "",
    "Exit codes are:",
    "0       Everything ran OK",
    "1       Help or exit codes information only",
    "2       Ran but input data gives cause for concern",
    "4       Failed to write all output files correctly",
    "6       Failed to open an input file",
    "7       Error in command line options",
    "8       Internal error, telephone +99 (555) 010101",
};

const std::string kUsage = "<usage>";  // stands for korvshell's usage text
const std::string kTooLong = "Path string too long (>pathlength chars):";
const std::string kNotYetWritten = "The PIC file and HPGL file options are not yet written.";

// `redraws` redraw steps of three reports each.
std::vector<std::string> reports(int redraws) {
  return std::vector<std::string>(3 * redraws, "### BUG 1 ###");
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(HarnessEndToEnd, CommandLinesKeysAndExitCodes) {
  const std::string a30(30, 'a');
  const std::string cannot_open = "ERROR: Cannot open an Output File";
  const std::vector<std::string> empty_plot_names = {
      "   /pg: phpgfilename:=", "   /tg: thpgfilename:=", "   /pl: ppicfilename:=", "   /tg: tpicfilename:="};
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> files;  // made in the folder before the run
    std::string keys;
    std::vector<std::string> lines;
    int exit_code;
  } cases[] = {
      // Information only; later arguments are not looked at.
      {{"/h"}, {}, "", {kUsage}, 1},
      {{"-H", "missing", "/sg:x"}, {}, "", {kUsage}, 1},
      {{"/E", "/h"}, {}, "", kExitCodeList, 1},
      {{"/f", "-e"}, {}, "", kExitCodeList, 1},
      // Over-long names, and a plot-file option without a name.
      {{a30 + "a"}, {}, "", {kTooLong + a30 + "a"}, 7},
      {{"/w:" + a30 + "a"}, {}, "", {kTooLong + "/w:" + a30 + "a"}, 7},
      {{"/sl"}, {}, "", {kTooLong + "/sl"}, 7},
      {{"/TG:"}, {}, "", {kTooLong + "/TG:"}, 7},
      {{"/sg:" + a30 + "a"}, {}, "", {kTooLong + "/sg:" + a30 + "a"}, 7},
      // Plot files are refused once the whole line has been read, before the
      // listing file is tried.
      {{"/sg:plot.hpg"}, {}, "", {kNotYetWritten}, 7},
      {{"/tl:plot.pic", "/w:none/x.lst"}, {}, "", {kNotYetWritten}, 7},
      // Missing data-set files, looked up exactly as named.
      {{"copper"}, {"copper.p"}, "", {"ERROR: copper.v does not exist"}, 6},
      {{"copper"}, {"copper.v"}, "", {"ERROR: copper.p does not exist"}, 6},
      {{"copper"}, {}, "", {"ERROR: copper.p does not exist", "ERROR: copper.v does not exist"}, 6},
      {{"COPPER"}, {"copper.p", "copper.v"}, "",
       {"ERROR: COPPER.p does not exist", "ERROR: COPPER.v does not exist"}, 6},
      {{"data/cu"}, {"data/cu.p", "data/cu.v"}, "q", reports(1), 0},
      {{"copper", "nickel"}, {"copper.p", "copper.v", "nickel.p"}, "",
       {"ERROR: nickel.v does not exist"}, 6},
      {{"copper", "/sg:x"}, {"copper.p"}, "", {"ERROR: copper.v does not exist"}, 6},
      {{a30}, {a30 + ".p", a30 + ".v"}, "q", reports(1), 0},
      // An empty argument is a data name too: its files are ".p" and ".v".
      {{""}, {}, "", {"ERROR: .p does not exist", "ERROR: .v does not exist"}, 6},
      // The listing file cannot be created.
      {{"/w:none/x.lst"}, {}, "",
       std::vector<std::string>{cannot_open, "   /w:  listfilename:=none/x.lst"} + empty_plot_names, 4},
      // Accepted silently, then the redraw loop.
      {{}, {}, "q", reports(1), 0},
      {{"/f", "/D", "/o", "/x", "/s+", "/t-", "/S-", "/w", "/w:", "/", "-"}, {}, "Q", reports(1), 0},
      // The loop: every key but Escape, Q and q redraws; an extended key
      // (Alt-X, Page Down) is one key, whatever its scan code.
      {{}, {}, "\x1b", reports(1), 0},
      {{}, {}, "\x1b" "1", reports(1), 0},
      {{}, {}, "x\n q", reports(4), 0},
      {{}, {}, "\x03q", reports(2), 0},
      {{}, {}, "\x1bxq", reports(2), 0},
      {{}, {}, "\x1b[6~\x1b[Aq", reports(3), 0},
  };
  for (const Case& c : cases) {
    std::string label = ::testing::PrintToString(c.args) + " keys " + ::testing::PrintToString(c.keys);
    TempFolder folder;
    for (const std::string& name : c.files) {
      std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
      folder.write(name, "x\n");
    }
    e2e::RunResult r = run_program(KORVSHELL_BIN, c.args, c.keys, folder.path());
    std::vector<std::string> want = c.lines;
    if (want == std::vector<std::string>{kUsage}) want = usage_lines("KORV  ");
    EXPECT_EQ(lines_of(r.out), want) << label;
    EXPECT_EQ(r.exit_code, c.exit_code) << label;
    EXPECT_EQ(r.err, "") << label;
  }
}

// The two builds differ in the name of the usage text only.
TEST(HarnessEndToEnd, BothBuilds) {
  for (const Program& program : kPrograms) {
    TempFolder folder;
    e2e::RunResult help = run_program(program.path, {"/h"}, "", folder.path());
    EXPECT_EQ(lines_of(help.out), usage_lines(program.name)) << program.name;
    EXPECT_EQ(help.exit_code, 1) << program.name;
    e2e::RunResult loop = run_program(program.path, {"/f"}, "xq", folder.path());
    EXPECT_EQ(lines_of(loop.out), reports(2)) << program.name;
    EXPECT_EQ(loop.exit_code, 0) << program.name;
  }
}

TEST(HarnessEndToEnd, ListingFile) {
  TempFolder folder;
  // /w alone asks for the printer: no file is made.
  EXPECT_EQ(run_program(KORVSHELL_BIN, {"/w"}, "q", folder.path()).exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  // /w: with a name makes the file, holding the one attempt line, before the
  // screen is cleared and the loop runs.
  e2e::RunResult r = run_program(KORVSHELL_BIN, {"/w:out.lst"}, "q", folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(folder.read("out.lst"), "...Attempting to open file:\"out.lst\"\n");
  // A refused plot file leaves the listing file alone.
  folder.write("keep.lst", "kept\n");
  EXPECT_EQ(run_program(KORVSHELL_BIN, {"/w:keep.lst", "/sl:x"}, "", folder.path()).exit_code, 7);
  EXPECT_EQ(folder.read("keep.lst"), "kept\n");
}

TEST(HarnessEndToEnd, EndOfInputEndsTheLoopWithZero) {
  // At the end of redirected input each read gives control-C, which is just
  // another key here, until the keyboard gives up and ends the run with 0.
  TempFolder folder;
  e2e::RunResult r = run_program(KORVSHELL_BIN, {}, "", folder.path());
  EXPECT_EQ(r.exit_code, 0);
  std::vector<std::string> lines = lines_of(r.out);
  EXPECT_GT(lines.size(), 3u);
  EXPECT_EQ(lines.size() % 3, 0u);
  EXPECT_EQ(lines, reports(static_cast<int>(lines.size() / 3)));
}

}  // namespace
