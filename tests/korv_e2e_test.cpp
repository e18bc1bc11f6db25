// korv run as a user's script runs it: redirected, in a folder of its own,
// every key on standard input; and korv and korvel taking turns on one
// parameter file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using e2e::lines_of;
using e2e::run_program;
using e2e::RunResult;
using e2e::TempFolder;

const std::string kQuitBox = "TO  CONTINUE,  PRESS  ANY  OTHER  KEY.";
const std::string kHeading = "Stress&SN           [b_diff]";
// Escape alone: the byte after it is not a letter, so it is no Alt key.
const std::string kEscape = "\x1b\r";
// No hardcopy, no re-edit, a key at the finished map, Q at the quit box.
const std::string kMapAndQuit = "NN Q";

struct DataFolder : TempFolder {
  DataFolder() {
    copy_in(std::string(DATA_DIR) + "/matlpars.dat", "matlpars.dat");
    parameters = read("matlpars.dat");
  }
  std::string parameters;  // as shipped
};

long count_lines_starting(const std::string& text, const std::string& start) {
  const std::vector<std::string> lines = lines_of(text);
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string line_with(const std::string& text, const std::string& part) {
  for (const std::string& line : lines_of(text))
    if (line.find(part) != std::string::npos) return line;
  return "";
}

bool has_line(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = lines_of(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// korv keeps its maps and listing through the same output files as korvel:
// a link to the data file, or the data file itself, is never written over.
TEST(KorvFastRun, NeverWritesOverTheDataFile) {
  struct Case {
    const char* option;
    const char* line;
  } cases[] = {
      {"--plot=pars.png", "Cannot write the plot file \"pars.png\": it is the data file matlpars.dat"},
      {"/w:MATLPARS.DAT", "Cannot write the listing file \"MATLPARS.DAT\": it is the data file matlpars.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    DataFolder folder;
    ASSERT_EQ(symlink("matlpars.dat", folder.file("pars.png").c_str()), 0);
    RunResult r = run_program(KORV_BIN, {"copper", "/f", c.option}, "", folder.path());
    EXPECT_EQ(r.exit_code, 4);
    std::string screen = r.out;
    std::erase(screen, '\n');  // the 80-column console wraps a long line
    EXPECT_NE(screen.find(c.line), std::string::npos) << r.out;
    EXPECT_TRUE(folder.read("matlpars.dat") == folder.parameters);
  }
}

TEST(KorvFastRun, MapsAShippedMaterialWithItsListingAndDiagnosticFile) {
  DataFolder folder;  // no matlrefs.dat: korv does not look for it
  RunResult r = run_program(KORV_BIN, {"copper", "/f", "/w:copper.lst", "--plot={name}.png"}, "",
                            folder.path());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("DATA  CHECK  COMPLETE"), std::string::npos);

  const std::vector<std::string> listing = lines_of(folder.read("copper.lst"));
  ASSERT_GT(listing.size(), 40u);
  EXPECT_EQ(listing[0], "      " + std::string(61, '='));
  EXPECT_EQ(listing[1], "      KORV       INPUT  PARAMETERS for  COPPER");
  EXPECT_EQ(listing.back().rfind("Time ", 0), 0u);

  const std::string debug = folder.read("debug.txt");
  const std::vector<std::string> lines = lines_of(debug);
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[0], "copper");  // the name as given
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], " Normalised Ref.Stress :  2.0E-0003");
  EXPECT_EQ(lines[3].rfind(" Inverted (Hale & Orme) : ", 0), 0u);
  // 40 steps: 41 columns of 40 points, each column with its constants (an
  // empty line first, then a value a line) and heading.
  EXPECT_EQ(count_lines_starting(debug, " Normalised Temperature  "), 41);
  EXPECT_EQ(count_lines_starting(debug, "  dornLT2   ="), 41);
  EXPECT_EQ(count_lines_starting(debug, kHeading), 41);
  EXPECT_EQ(lines.size(), 4u + 41 * (1 + 8 + 1 + 40));
  EXPECT_EQ(count(debug, "\n\n Normalised Temperature  "), 41u);
  EXPECT_EQ(folder.read("COPPER.png").substr(1, 3), "PNG");
}

TEST(KorvFastRun, AGrainSizeWrittenByKorvelIsReportedAndWarns) {
  DataFolder folder;
  // korvel writes its grain size in micrometres.
  folder.write("matlpars.dat", folder.parameters + "COPPER    KorGsz  1.00000000000000E+0002\n");
  RunResult r = run_program(KORV_BIN, {"COPPER", "/f", "/w:copper.lst"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out.find("       Grain size                  =         100  m         "),
            std::string::npos)
      << r.out;
  const std::string listing = folder.read("copper.lst");
  EXPECT_NE(listing.find("       VARIABLE   2 OUTSIDE EXPECTED RANGE."), std::string::npos);
  // The listing shows the value as read; the map used the limit.
  EXPECT_NE(line_with(listing, "Grain size").find("100"), std::string::npos);
}

TEST(KorvCommandLine, BannerUsageAndExitCodes) {
  TempFolder folder;
  RunResult help = run_program(KORV_BIN, {"/h"}, "", folder.path());
  EXPECT_EQ(help.exit_code, 1);
  EXPECT_NE(help.out.find(" e.g.    KORV   \\source\\copper /f /w:\\op\\copper.lst /s-"),
            std::string::npos);
  EXPECT_EQ(run_program(KORV_BIN, {std::string(31, 'X')}, "", folder.path()).exit_code, 7);
  EXPECT_EQ(run_program(KORV_BIN, {"/sl:pic"}, "", folder.path()).exit_code, 7);
  EXPECT_EQ(run_program(KORV_BIN, {"--plot=x.gif"}, "", folder.path()).exit_code, 7);
  RunResult rate_map = run_program(KORV_BIN, {"COPPER", "/f", "--rate-map"}, "", folder.path());
  EXPECT_EQ(rate_map.exit_code, 7);
  EXPECT_NE(rate_map.out.find("--rate-map: this program draws the stress/temperature map alone"), std::string::npos);
  RunResult bad_listing = run_program(KORV_BIN, {"/w:nodir/x.lst"}, "", folder.path());
  EXPECT_EQ(bad_listing.exit_code, 4);
  EXPECT_NE(bad_listing.out.find("   /w:  listfilename:=nodir/x.lst"), std::string::npos);
}

TEST(KorvSession, AWholePassFromTheMenuToTheQuitBox) {
  DataFolder folder;
  // Title screen: a key. Menu: R, the name. Both edit pages declined.
  RunResult r = run_program(KORV_BIN, {"--plot=pass.svg"}, " RCOPPER\rNN" + kMapAndQuit,
                            folder.path());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  for (const char* text : {"CREATE OR READ A MATERIAL DATA SET", "INPUT PARAMETERS FOR   COPPER",
                           "INPUT VARIABLES FOR   COPPER", "HARDCOPY TO PRINTER ?",
                           "THE RUN-TIME PER MAP IS ROUGHLY =   0.32  MINUTES",
                           "RE-EDIT  FILES  BEFORE  PROCEEDING ?"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  EXPECT_NE(r.out.find(kQuitBox), std::string::npos);
  EXPECT_TRUE(folder.exists("pass.svg"));
  EXPECT_EQ(folder.read("matlpars.dat"), folder.parameters);
}

TEST(KorvSession, EscapeEndsTheRunWithoutTouchingTheData) {
  DataFolder folder;
  // At the menu: what follows would read COPPER.
  RunResult menu = run_program(KORV_BIN, {}, " " + kEscape + "RCOPPER\r", folder.path());
  EXPECT_EQ(menu.exit_code, 0);
  EXPECT_EQ(menu.out.find("READING  THE  DATA"), std::string::npos);
  // At the hardcopy question, after an edit that was not saved.
  RunResult question = run_program(KORV_BIN, {"COPPER", "--plot=no.png"},
                                   "Y1\r1400\rYNN" + kEscape + "N Q", folder.path());
  EXPECT_EQ(question.exit_code, 0);
  EXPECT_EQ(question.out.find("CHECK  ON  INPUT DATA"), std::string::npos);
  EXPECT_FALSE(folder.exists("no.png"));
  EXPECT_EQ(folder.read("matlpars.dat"), folder.parameters);
  EXPECT_FALSE(folder.exists("matlpars.BAK"));
}

TEST(KorvSession, ASaveKeepsABackupAndKorvelsLinesOfTheMaterial) {
  DataFolder folder;
  // Parameters: line 14 (n-plc) 5, finished, saved. Variables declined.
  RunResult r = run_program(KORV_BIN, {"COPPER"}, "Y14\r5\rYYN" + kMapAndQuit, folder.path());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(folder.read("matlpars.BAK"), folder.parameters);
  const std::string pars = folder.read("matlpars.dat");
  EXPECT_TRUE(has_line(pars, "COPPER    n-plc   5.00000000000000E+0000"));
  EXPECT_FALSE(has_line(pars, "COPPER    n-plc   4.80000000000000E+0000"));
  // The reference stress follows the exponent: 60.633^(4.8/5).
  EXPECT_TRUE(has_line(pars, "COPPER    Srsplc  5.14520467398529E+0001"));
  // Every line but those two is still there, korvel's keys of COPPER
  // (Phnon .. PhsCh) included.
  for (const std::string& line : lines_of(folder.parameters)) {
    const bool changed = line.find("n-plc") != std::string::npos || line.find("Srsplc") != std::string::npos;
    if (!changed || line.rfind("COPPER", 0) != 0) {
      EXPECT_TRUE(has_line(pars, line)) << line;
    }
  }
  EXPECT_EQ(lines_of(pars).size(), lines_of(folder.parameters).size());
}

std::string zeros(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "0\r";
  return keys;
}

// The keys of a run and what they must lead to: on the screens, in the
// data file and in the trace. A text listed twice must show at least twice.
struct KeyCase {
  const char* what;
  std::vector<std::string> args;
  std::string keys;
  int exit_code;
  std::vector<std::string> shown;
  std::vector<std::string> not_shown;
  std::vector<std::string> saved;      // whole lines of matlpars.dat
  std::vector<std::string> not_saved;  // starts of lines it must not hold
  std::string added_line = "";         // added to the shipped file first
  int trace_columns = -1;              // temperature columns in debug.txt
};

TEST(KorvSession, KeysOfEachScreenDoWhatTheySay) {
  const std::string kNewMaterial = "CNEWMAT\r\r" + zeros(18);  // the class as offered
  const KeyCase cases[] = {
      {"S before any material: edited, but no line without a name is saved",
       {}, " Sy1\r1400\ryy", 0,
       {"NOT SAVED: THIS DATA SET HAS NO NAME.  PRESS A KEY"}, {"SAVING  THE  DATA"},
       {}, {"          "}},
      {"a new n-plc rescales Srsplc, on screen and in the file",
       {"COPPER"}, "y14\n4\nyy", 0,
       {"137.80130"}, {},
       {"COPPER    n-plc   4.00000000000000E+0000", "COPPER    Srsplc  1.37801301487365E+0002"}, {}},
      {"a new data set after COPPER: BdyD0 from Omega's own default",
       {"COPPER"}, "NNNN x" + kNewMaterial + "y", 0,
       {}, {},
       {"NEWMAT    BdyD0   2.62074139420889E-0014", "NEWMAT    Omega   1.80000000000000E-0029"}, {}},
      {"a material without lines is named",
       {"nosuch"}, "", 7,
       {"KORV: no parameter lines for \"NOSUCH\" in matlpars.dat\n"}, {}, {}, {}},
      {"the working limits at the start of each variable-editing pass",
       {"COPPER"}, "ny9\n15\nn2\n100\nn3\n0.5\nyy", 0,
       {}, {},
       {"COPPER    KorGsz  1.00000000000000E-0002", "COPPER    KorSy-  5.00000000000000E-0001"},
       {"COPPER    KorCnN", "COPPER    KorGsz  1.00000000000000E+0002"}},
      {"a new data set: both screens titled with its name, each with its save question",
       {}, " " + kNewMaterial + "y" + zeros(9) + "n", 0,
       {"Creating a new file for   NEWMAT  ", "Creating a new file for   NEWMAT  ", "ENTER  PARAMETERS",
        "ENTER  VARIABLES", "SAVE  THE  FILE", "SAVE  THE  FILE"},
       {},
       {"NEWMAT    Omega   1.80000000000000E-0029"}, {"NEWMAT    Kor"}},
      {"a plot-file option without a name: korv's banner",
       {"/sl:"}, "", 7,
       {"KORV   27th June 1988 ", "Path string too long (>pathlength chars):/sl:"}, {"KORVEL"}, {}, {}},
      {"the title rows with the six-character name",
       {"COPPER"}, "NN", 0,
       {" KORV        INPUT PARAMETERS FOR   COPPER", " KORV        INPUT VARIABLES FOR   COPPER"},
       {"KORV      INPUT"}, {}, {}},
      {"a grain size in micrometres warns in an interactive pass too",
       {"COPPER"}, "NNNN Q", 2,
       {"Grain size                  =         100  m"}, {}, {}, {},
       "COPPER    KorGsz  1.00000000000000E+0002\n"},
      {"/s- with --plot=: no plot file, and a line that says so",
       {"COPPER", "/f", "/s-", "--plot=x.png"}, "", 0,
       {"No map was drawn (/s-), so no plot file was written.\n"}, {}, {}, {}},
      {"--version: the suite's line, then the banner line",
       {"--version"}, "", 0,
       {"\nKORV   27th June 1988 Deformation-mechanism maps. GNU GPL v2, NO WARRANTY.\n"}, {}, {}, {}},
      {"a refusal wider than the screen is cut between words",
       {"COPPER", "/f", "--rate-map"}, "", 7,
       {"map alone (its data sets\nhave no strain-rate axis or temperature contours)\n"}, {}, {}, {}},
      {"keys piped in are left for the questions: Escape is the key at the finished map",
       {"COPPER"}, "NNNN\x1b\r", 0,
       {kQuitBox}, {}, {}, {}, "", 41},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    folder.write("matlpars.dat", folder.parameters + c.added_line);
    RunResult r = run_program(KORV_BIN, c.args, c.keys, folder.path());
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
    for (const std::string& text : c.shown)
      EXPECT_GE(count(r.out, text), static_cast<size_t>(std::count(c.shown.begin(), c.shown.end(), text)))
          << text;
    for (const std::string& text : c.not_shown) EXPECT_EQ(r.out.find(text), std::string::npos) << text;
    const std::string pars = folder.read("matlpars.dat");
    for (const std::string& line : c.saved) EXPECT_TRUE(has_line(pars, line)) << line;
    for (const std::string& start : c.not_saved) EXPECT_EQ(count_lines_starting(pars, start), 0) << start;
    if (c.trace_columns >= 0) {
      EXPECT_EQ(count_lines_starting(folder.read("debug.txt"), " Normalised Temperature  "), c.trace_columns);
    }
  }
}

TEST(KorvSession, KorvAndKorvelTakeTurnsOnOneFileWithoutLosingALine) {
  DataFolder folder;
  folder.copy_in(std::string(DATA_DIR) + "/matlrefs.dat", "matlrefs.dat");
  // korvel: parameters declined; variable 10 (KorR-, korvel's own) saved;
  // references declined.
  RunResult first = run_program(KORVEL_BIN, {"COPPER"}, "ny10\r1e-12\ryyn" + kMapAndQuit,
                                folder.path());
  EXPECT_EQ(first.exit_code, 0);
  const std::string kor_r = "COPPER    KorR-   1.00000000000000E-0012";
  ASSERT_TRUE(has_line(folder.read("matlpars.dat"), kor_r));

  // korv: n-plc and KorCnN saved.
  RunResult second = run_program(KORV_BIN, {"COPPER"}, "Y14\r5\rYYY9\r5\rYY" + kMapAndQuit,
                                 folder.path());
  EXPECT_EQ(second.exit_code, 0) << second.out;
  const std::string pars = folder.read("matlpars.dat");
  EXPECT_TRUE(has_line(pars, kor_r));
  EXPECT_TRUE(has_line(pars, "COPPER    KorCnN  5.00000000000000E+0000"));
  for (const char* key : {"Phnon ", "Eltrn ", "BrkDn ", "DffCt ", "PhsCh "})
    EXPECT_TRUE(has_line(pars, line_with(folder.parameters, std::string("COPPER    ") + key)))
        << key;
  EXPECT_EQ(lines_of(pars).size(), lines_of(folder.parameters).size() + 2);

  // korvel reads what korv wrote.
  RunResult third = run_program(KORVEL_BIN, {"COPPER", "/f", "/w:copper.lst"}, "", folder.path());
  EXPECT_EQ(third.exit_code, 0);
  const std::string listing = folder.read("copper.lst");
  EXPECT_NE(line_with(listing, "Power Law Creep Exponent").find(" 5"), std::string::npos);
  EXPECT_NE(line_with(listing, "Number strain-rate contours").find(" 5"), std::string::npos);
  EXPECT_NE(line_with(listing, "Lower limit, StrainRate axis").find("1.0E-12"), std::string::npos);
}

}  // namespace
