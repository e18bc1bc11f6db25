// The map program's start-up, command line and exit codes, run as a user's
// script runs it: redirected, in a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_program.h"

namespace {

using e2e::lines_of;
using e2e::run_program;
using e2e::TempFolder;

const std::vector<std::string> kExitCodeList = {
    "",
    "Exit codes are:",
    "0       Everything ran OK",
    "1       Help or exit codes information only",
    "2       Ran but input data gives a DATA CHECK message",
    "4       Failed to write all output files correctly",
    "6       Failed to open an input file",
    "7       Error in command line options",
    "8       Internal error, telephone +99 (555) 010101",
};

// A folder holding the shipped data files.
using e2e::DataFolder;

// The output after the four lines of banner and memory report.
std::vector<std::string> after_banner(const std::string& out) {
  std::vector<std::string> lines = lines_of(out);
  if (lines.size() < 4) return {};
  return std::vector<std::string>(lines.begin() + 4, lines.end());
}

TEST(KorvelStartUp, BannerAndMemoryReport) {
  DataFolder folder;
  for (auto [program, options] : {std::pair{KORVEL_BIN, ""}, std::pair{KORVEL_DIAG_BIN, "+Debug+Contour+CntrFix"}}) {
    e2e::RunResult r = run_program(program, {"/e"}, "", folder.path());
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string("KORVEL v0.89 05 Dec 1991 Compiler options:") + options);
    EXPECT_EQ(lines[1].substr(0, 7), "       ");
    EXPECT_NE(lines[2].find(" bytes (total) available, above this program"), std::string::npos);
    EXPECT_NE(lines[3].find("    K     (largest contiguous block) available"), std::string::npos);
    EXPECT_EQ(after_banner(r.out), kExitCodeList);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "");
  }
}

TEST(KorvelStartUp, OnlyTheDiagnosticBuildWritesTheTrace) {
  DataFolder folder;
  run_program(KORVEL_BIN, {"/e"}, "", folder.path());
  EXPECT_FALSE(folder.exists("debug.txt"));
  run_program(KORVEL_DIAG_BIN, {"/e"}, "", folder.path());
  std::vector<std::string> trace = lines_of(folder.read("debug.txt"));
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[0], "KORVEL v0.89 (05 Dec 1991)");
  EXPECT_EQ(trace[1], "(Compiler options:+Debug+Contour+CntrFix)");
}

TEST(KorvelStartUp, AnUncreatableTraceEndsTheRun) {
  DataFolder folder;
  std::filesystem::create_directory(folder.file("debug.txt"));
  e2e::RunResult r = run_program(KORVEL_DIAG_BIN, {"/e"}, "", folder.path());
  EXPECT_EQ(after_banner(r.out), std::vector<std::string>{" *** Cannot Open Debug File ***"});
  EXPECT_EQ(r.exit_code, 4);
}

TEST(KorvelStartUp, MissingDataFiles) {
  const std::string pars = "***  DATA FILE matlpars.dat CANNOT BE FOUND !  ***";
  const std::string refs = "***  DATA FILE matlrefs.dat CANNOT BE FOUND !  ***";
  struct Case {
    std::vector<std::string> present;
    std::vector<std::string> lines;
  } cases[] = {
      {{}, {pars, refs}},
      {{"matlpars.dat"}, {refs}},
      {{"matlrefs.dat"}, {pars}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    for (const std::string& name : c.present) folder.write(name, "");
    e2e::RunResult r = run_program(KORVEL_BIN, {"COPPER", "/f"}, "", folder.path());
    EXPECT_EQ(after_banner(r.out), c.lines);
    EXPECT_EQ(r.exit_code, 4);
    EXPECT_FALSE(folder.exists("matlpars.dat") && c.present.size() == 0);  // nothing created
  }
}

TEST(KorvelCommandLine, FailuresAndTheirExitCodes) {
  const std::string name31(31, 'A');
  const std::string banner2 = "       05 Dec 1991 ";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;  // after the banner; a line ending in '*' is a prefix
    int exit_code;
  } cases[] = {
      {{name31}, {"KORVEL v0.89", banner2 + "*", "Path string too long (>pathlength chars):" + name31}, 7},
      {{"/w:" + name31}, {"KORVEL v0.89", banner2 + "*", "Path string too long (>pathlength chars):/w:" + name31}, 7},
      {{"/sl:"}, {"KORVEL v0.89", banner2 + "*", "Path string too long (>pathlength chars):/sl:"}, 7},
      {{"/sl:plot.pic"}, {"The PIC file and HPGL file options are not yet written."}, 7},
      {{"/TG:plot.hpg", "COPPER"}, {"The PIC file and HPGL file options are not yet written."}, 7},
      {{"/w:no/such/folder/x.lst"},
       {"ERROR: Cannot open an Output File", "   /l:  listfilename:=no/such/folder/x.lst",
        "   /pg: phpgfilename:=", "   /tg: thpgfilename:=", "   /pl: ppicfilename:=", "   /tg: tpicfilename:="},
       4},
      {{"/E", "/h"}, kExitCodeList, 1},
  };
  for (const Case& c : cases) {
    DataFolder folder;
    e2e::RunResult r = run_program(KORVEL_BIN, c.args, "", folder.path());
    std::vector<std::string> lines = after_banner(r.out);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.args[0] << "\n" << r.out;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& want = c.lines[i];
      if (!want.empty() && want.back() == '*')
        EXPECT_EQ(lines[i].substr(0, want.size() - 1), want.substr(0, want.size() - 1)) << c.args[0];
      else
        EXPECT_EQ(lines[i], want) << c.args[0];
    }
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0];
  }
}

TEST(KorvelCommandLine, HelpShowsTheUsageAndWaitsForAKey) {
  DataFolder folder;
  e2e::RunResult r = run_program(KORVEL_BIN, {"-?", "/e"}, " ", folder.path());
  std::vector<std::string> lines = after_banner(r.out);
  ASSERT_GE(lines.size(), 16u);
  EXPECT_EQ(lines[0], " usage:  KORVEL <dataname> <options>");
  EXPECT_EQ(lines[1], " e.g.    KORVEL copper /f /w:\\op\\copper.lst /s-");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[13], " /c      produces a CGA 640x200 plot - easy screen printing");
  EXPECT_EQ(lines[14], "press <space bar> for more...");
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(r.out.find("Exit codes are:"), std::string::npos);
  EXPECT_EQ(r.exit_code, 1);
}

TEST(KorvelCommandLine, TheListingFileIsTriedAtOnceAndLeftAsItWas) {
  // Without a name the run stops at the material menu, before any listing:
  // the trial at the start was made beside the name and leaves nothing.
  DataFolder folder;
  const std::vector<std::string> names = folder.names();
  e2e::RunResult r = run_program(KORVEL_BIN, {"/f", "/w:copper.lst"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(folder.names(), names);
}

TEST(KorvelCommandLine, NoMapMeansNoPlotFileAndSaysSo) {
  DataFolder folder;
  e2e::RunResult r = run_program(KORVEL_BIN, {"COPPER", "/f", "/s-", "--plot=copper.png"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("\nNo map was drawn (/s-), so no plot file was written.\n"), std::string::npos) << r.out;
  EXPECT_FALSE(folder.exists("copper.png"));
}

// A fast run asks nothing: a material the data file does not hold ends it
// with exit code 7 and a line naming it, on standard error too, before any
// file is written. Without /f the menu is offered instead, as before.
TEST(KorvelCommandLine, AFastRunOfAMaterialNotOnFileEndsWithExitCode7) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"COPER", "/f", "--plot=x.png", "--data=x.csv"}, "KORVEL: no material \"COPER\" in matlpars.dat"},
      {{"/d", "coper", "--figure=x.svg"}, "KORVEL: no material \"COPER\" in matlpars.dat"},
      {{"NOSUCH", "/f", "/w:x.lst"}, "KORVEL: no material \"NOSUCH\" in matlpars.dat"},
      // Names compare whole: neither a part of one on file nor one whose
      // first nine characters are.
      {{"ALUMINIU", "/f", "--plot=x.png"}, "KORVEL: no material \"ALUMINIU\" in matlpars.dat"},
      {{"COPPERCOPPER", "/f", "--plot=x.png"}, "KORVEL: no material \"COPPERCOPPER\" in matlpars.dat"},
  };
  for (const Case& c : cases) {
    DataFolder folder;
    const std::string pars = folder.read("matlpars.dat");
    e2e::RunResult r = run_program(KORVEL_BIN, c.args, "", folder.path());
    EXPECT_EQ(r.exit_code, 7) << c.args[0];
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_FALSE(lines.empty()) << c.args[0];
    EXPECT_EQ(lines.back(), c.line) << r.out;
    EXPECT_EQ(r.err, c.line + "\n");
    for (const char* file : {"x.png", "x.csv", "x.svg", "x.lst"}) EXPECT_FALSE(folder.exists(file)) << file;
    EXPECT_EQ(folder.read("matlpars.dat"), pars);
  }
  // An interactive run offers the menu; the end of the input ends it.
  DataFolder folder;
  e2e::RunResult r = run_program(KORVEL_BIN, {"COPER", "--plot=x.png"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("SELECTION"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

// The catalogue shows nine characters of a name; the whole name, however
// long, chooses the material.
TEST(KorvelCommandLine, ALongNameOfTheDataFileCanBeChosen) {
  DataFolder folder;
  std::string copper;
  for (const std::string& line : lines_of(folder.read("matlpars.dat")))
    if (line.rfind("COPPER ", 0) == 0) copper += "COPPER-ANNEALED" + line.substr(6) + "\n";
  ASSERT_FALSE(copper.empty());
  folder.write("matlpars.dat", folder.read("matlpars.dat") + copper);
  for (const char* name : {"COPPER-ANNEALED", "copper-annealed"}) {
    e2e::RunResult r = run_program(KORVEL_BIN, {name, "/f", "--plot=long.png"}, "", folder.path());
    EXPECT_EQ(r.exit_code, 0) << name << "\n" << r.out;
    EXPECT_TRUE(folder.exists("long.png")) << name;
    std::filesystem::remove(folder.file("long.png"));
  }
}

// What a script must catch comes on standard error as well: once there,
// and once on standard output with the screens.
TEST(KorvelCommandLine, AFileThatCannotBeWrittenIsSaidOnStandardErrorToo) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"COPPER", "/f", "--plot=no/such/folder/x.png"}, "Cannot write the plot file \"no/such/folder/x.png\": "},
      {{"--init-data"}, "matlpars.dat exists here already: "},
      {{"/w:matlrefs.dat", "COPPER", "/f"}, "Cannot write the listing file \"matlrefs.dat\": "},
  };
  for (const Case& c : cases) {
    DataFolder folder;
    e2e::RunResult r = run_program(KORVEL_BIN, c.args, "", folder.path());
    EXPECT_EQ(r.exit_code, 4) << c.args[0];
    ASSERT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    const std::string line = lines_of(r.err)[0] + "\n";
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(line), r.out.rfind(line)) << r.out;
  }
}

}  // namespace
