// The map program's sessions, run as a user's script runs it: redirected,
// in a folder of its own, with every key on standard input. At the end of
// the input every key read is control-C, so a run that waits for a key it
// was not given ends with exit code 0 at once; the tests therefore check
// what was shown and written, not only the exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using e2e::lines_of;
using e2e::run_program;
using e2e::RunResult;
using e2e::TempFolder;

const std::string kMenuPrompt = "MAKE  SELECTION";
const std::string kPrintoutTitle = "SELECT TYPE OF PRINTOUT";
const std::string kReEditPrompt = "RE-EDIT  FILES  BEFORE  PROCEEDING ?";
const std::string kQuitBox = "TO  CONTINUE,  PRESS  ANY  OTHER  KEY.";
const std::string kSameLine = "  for the same material.";
const std::string kCatalogueTitle = "THE  DATA FILE  CURRENTLY  CONTAINS:";

// The keys that leave the edit pages of a material read or used again
// without changing anything: N at "EDIT THE DATA ?" on the parameter
// pages, the variable screen and the reference screen.
const std::string kLeaveEditPages = "NNN";

// A folder holding the shipped data files.
struct DataFolder : e2e::DataFolder {
  // Adds a material holding COPPER's data lines, followed by `extra` lines
  // (key and value), which win over COPPER's for the same key.
  void add_copper_copy(const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& extra) const {
    std::string pars = read("matlpars.dat");
    std::string copy;
    for (const std::string& line : lines_of(pars))
      if (line.rfind("COPPER ", 0) == 0) copy += name + line.substr(6) + "\n";
    for (const auto& [key, value] : extra) copy += name + "  " + key + "  " + value + "\n";
    write("matlpars.dat", pars + copy);
  }
};

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The names of the last catalogue screen, up to its name prompt.
std::string last_catalogue(const std::string& out) {
  size_t from = out.rfind(kCatalogueTitle);
  if (from == std::string::npos) return "";
  return out.substr(from, out.find("      Enter  ", from) - from);
}

bool shows(const RunResult& r, const std::string& what) { return r.out.find(what) != std::string::npos; }

// The positions in the output of the lines that hold only `heading` (title
// rows are centred, so blanks around it are allowed).
std::vector<std::string> headings_in_order(const std::string& out, const std::vector<std::string>& wanted) {
  std::vector<std::string> found;
  for (const std::string& line : lines_of(out)) {
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    std::string text = line.substr(first, line.find_last_not_of(' ') - first + 1);
    for (const std::string& w : wanted)
      if (text == w) found.push_back(w);
  }
  return found;
}

// Sets PATH for the tests that print, so that no spooler is found and the
// printed bytes go into the file LPT1.PRN of the run's folder.
class NoSpoolerPath {
 public:
  NoSpoolerPath() {
    const char* old = std::getenv("PATH");
    saved_ = old ? old : "";
    setenv("PATH", "/nonexistent-korvel-test-bin", 1);
  }
  ~NoSpoolerPath() { setenv("PATH", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

// --- Fast runs -----------------------------------------------------------

TEST(KorvelFastRun, AKnownNameRunsWithoutAnyQuestion) {
  // The README's command, also with the name in lower case.
  for (const char* name : {"COPPER", "copper"}) {
    DataFolder folder;
    const std::string pars = folder.read("matlpars.dat");
    const std::string refs = folder.read("matlrefs.dat");
    RunResult r = run_program(KORVEL_BIN, {name, "/f", "/w:copper.lst"}, "", folder.path());
    EXPECT_EQ(r.exit_code, 0) << name;
    for (const std::string& prompt : {kMenuPrompt, kPrintoutTitle, kReEditPrompt, kQuitBox})
      EXPECT_FALSE(shows(r, prompt)) << name << ": " << prompt;
    EXPECT_TRUE(shows(r, "Checking material name given...")) << name;
    std::vector<std::string> listing = lines_of(folder.read("copper.lst"));
    ASSERT_GT(listing.size(), 60u) << name;
    EXPECT_EQ(listing[0], "      KORVEL v0.89 (05 Dec 1991)");
    EXPECT_EQ(listing[6], "      KORVEL     INPUT  PARAMETERS for  COPPER");
    EXPECT_NE(folder.read("copper.lst").find("REFERENCE DESCRIPTION FOR COPPER"), std::string::npos);
    EXPECT_EQ(folder.read("matlpars.dat"), pars);
    EXPECT_EQ(folder.read("matlrefs.dat"), refs);
    EXPECT_FALSE(folder.exists("LPT1.PRN"));
  }
}

TEST(KorvelFastRun, ADataCheckWarningEndsWithCodeTwo) {
  DataFolder folder;
  folder.add_copper_copy("BADCOPPER", {{"Burgr", "1.0"}});
  RunResult r = run_program(KORVEL_BIN, {"BADCOPPER", "/f", "/w:bad.lst"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(folder.read("bad.lst").find("       PARAMETER 17 OUTSIDE EXPECTED RANGE."), std::string::npos);
}

TEST(KorvelFastRun, WithoutANameTheMenuComesFirst) {
  // No name: the menu is shown, R reads COPPER, and the run goes on without
  // another question. (A name the data file lacks ends a fast run with exit
  // code 7: see the command-line tests.)
  const std::vector<std::vector<std::string>> arguments = {
      {"/f", "/w:copper.lst"},
  };
  for (const std::vector<std::string>& args : arguments) {
    DataFolder folder;
    RunResult r = run_program(KORVEL_BIN, args, "RCOPPER\n", folder.path());
    EXPECT_EQ(r.exit_code, 0) << args[0];
    EXPECT_EQ(count(r.out, kMenuPrompt), 1u) << args[0];
    EXPECT_FALSE(shows(r, "M E C H A N I S M")) << args[0];
    for (const std::string& prompt : {kPrintoutTitle, kReEditPrompt, kQuitBox})
      EXPECT_FALSE(shows(r, prompt)) << args[0] << ": " << prompt;
    EXPECT_NE(folder.read("copper.lst").find("INPUT  PARAMETERS for  COPPER"), std::string::npos)
        << args[0];
  }
}

TEST(KorvelFastRun, TheDiagnosticBuildTracesTheMaterialAndTheMap) {
  DataFolder folder;
  RunResult r = run_program(KORVEL_DIAG_BIN, {"COPPER", "/f"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 0);
  std::vector<std::string> trace = lines_of(folder.read("debug.txt"));
  ASSERT_GE(trace.size(), 8u);
  EXPECT_EQ(trace[3], "COPPER");
  EXPECT_EQ(trace[4], "");
  EXPECT_EQ(trace[5].rfind(" Normalised Ref.Stress : ", 0), 0u) << trace[5];
  // COPPER maps in 40 steps: 41 columns, each with its temperature block
  // and contour table; the rate count comes once, after the last column.
  const std::string text = folder.read("debug.txt");
  EXPECT_EQ(count(text, " Normalised Temperature  "), 41u);
  EXPECT_EQ(count(text, "[c]   LgCntr"), 41u);
  EXPECT_EQ(count(text, "\nSRcount ="), 1u);
}

// The README's main command: the listing and the map, no key asked for.
TEST(KorvelFastRun, KeepsTheMapInThePlotFiles) {
  DataFolder folder;
  std::filesystem::create_directory(folder.file("maps"));
  RunResult r = run_program(KORVEL_BIN,
                            {"COPPER", "/f", "/w:copper.lst", "--plot=copper.png",
                             "--plot=maps/{name}.svg"},
                            "", folder.path());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(folder.read("copper.png").rfind("\x89PNG\r\n\x1a\n", 0), 0u);
  const std::string svg = folder.read("maps/COPPER.svg");
  EXPECT_NE(svg.find(">PL-(HT)<"), std::string::npos);  // a field label of the finished map
  EXPECT_NE(folder.read("copper.lst").find("INPUT  PARAMETERS for  COPPER"), std::string::npos);

  // A plot file that cannot be written ends the run with exit code 4 and
  // says which; the data files are untouched.
  const std::string pars = folder.read("matlpars.dat");
  r = run_program(KORVEL_BIN, {"COPPER", "/f", "--plot=nowhere/copper.png"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_NE(r.out.find("nowhere/copper.png"), std::string::npos) << r.out;
  EXPECT_EQ(folder.read("matlpars.dat"), pars);
}

// --- Interactive sessions ------------------------------------------------

TEST(KorvelSession, ReadDeclineEditNoListingMapThenSameThenQuit) {
  for (const char* program : {KORVEL_BIN, KORVEL_DIAG_BIN}) {
    NoSpoolerPath no_spooler;
    DataFolder folder;
    const std::string pars = folder.read("matlpars.dat");
    const std::string refs = folder.read("matlrefs.dat");
    // Title screen: space. Menu: R, COPPER. Printout: N. Re-edit: N. The map:
    // a key. Quit box: S, which goes on. Menu: S. Printout: N. Re-edit: N.
    // The map: a key. Quit box: Q.
    RunResult r = run_program(program, {}, " RCOPPER\n" + kLeaveEditPages + "NN S" "S" + kLeaveEditPages + "NN Q",
                              folder.path());
    EXPECT_EQ(r.exit_code, 0) << program;
    EXPECT_TRUE(shows(r, "M E C H A N I S M    M A P S :     KORVEL")) << program;
    EXPECT_EQ(count(r.out, kMenuPrompt), 2u) << program;
    EXPECT_EQ(count(r.out, kSameLine), 1u) << program;  // only once a material is current
    EXPECT_EQ(count(r.out, kPrintoutTitle), 2u) << program;
    EXPECT_EQ(count(r.out, "    The RUN-TIME for this map is ROUGHLY   0.00  seconds"), 2u) << program;
    EXPECT_EQ(count(r.out, kQuitBox), 2u) << program;
    EXPECT_EQ(folder.read("matlpars.dat"), pars) << program;
    EXPECT_EQ(folder.read("matlrefs.dat"), refs) << program;
    EXPECT_FALSE(folder.exists("matlpars.BAK")) << program;
    EXPECT_FALSE(folder.exists("LPT1.PRN")) << program;
    if (program == std::string(KORVEL_DIAG_BIN)) {
      // Both passes are in the trace: the file was closed after the first
      // map and reopened for appending.
      const std::string trace = folder.read("debug.txt");
      EXPECT_EQ(count(trace, "\nCOPPER\n\n"), 2u);
      EXPECT_EQ(count(trace, " Normalised Ref.Stress : "), 2u);
    }
  }
}

TEST(KorvelSession, SameWithNoCurrentMaterialGoesOnWithTheEmptyName) {
  // Every parameter is still unset, so the data check reports each one and
  // waits for a key; the re-edit prompt ignores the spare spaces. The unset
  // stress limits have no logarithm, so the map ends the run with the
  // invalid-operation error instead of drawing from them.
  DataFolder folder;
  const std::string pars = folder.read("matlpars.dat");
  RunResult r = run_program(KORVEL_BIN, {}, " s" + kLeaveEditPages + "N" + std::string(80, ' ') + "N Q", folder.path());
  EXPECT_FALSE(shows(r, kSameLine));
  EXPECT_TRUE(shows(r, kReEditPrompt));
  EXPECT_FALSE(shows(r, kQuitBox));
  EXPECT_TRUE(shows(r, "Floating point invalid operation, re-boot computer"));
  EXPECT_EQ(r.exit_code, 207);
  EXPECT_EQ(folder.read("matlpars.dat"), pars);
}

TEST(KorvelSession, RunTimeEstimateAndReEdit) {
  struct Case {
    const char* steps;
    const char* shown;
  } cases[] = {{"15", " 0.00"}, {"299", " 0.01"}};  // 1e-7 s a grid point
  for (const Case& c : cases) {
    DataFolder folder;
    folder.add_copper_copy("QUICK", {{"KorStN", c.steps}});
    // Printout: N. Re-edit: Y, which shows the edit pages and the printout
    // menu again; then N, N. The map: a key. Quit box: Q.
    RunResult r = run_program(KORVEL_BIN, {"QUICK"}, kLeaveEditPages + "NY" + kLeaveEditPages + "NN Q",
                              folder.path());
    EXPECT_EQ(r.exit_code, 0) << c.steps;
    EXPECT_EQ(count(r.out, std::string("    The RUN-TIME for this map is ROUGHLY  ") + c.shown + "  seconds"), 2u)
        << c.steps;
    EXPECT_EQ(count(r.out, kPrintoutTitle), 2u) << c.steps;
    EXPECT_EQ(count(r.out, kQuitBox), 1u) << c.steps;
  }
}

TEST(KorvelSession, PrintoutMenuKeys) {
  NoSpoolerPath no_spooler;
  const std::string esc = "\x1b";
  struct Case {
    char key;
    std::string starts;  // the first bytes sent to the printer; none: nothing printed
    std::string ends;
  } cases[] = {
      {'N', "", ""},
      {'Y', "      KORVEL v0.89 (05 Dec 1991)", "\f"},
      {'o', "      KORVEL v0.89 (05 Dec 1991)", "\f"},
      {'e', esc + "@\x0f" + esc + "0" + esc + "CV" + "      KORVEL", "\f" + esc + "@"},
      {'l', esc + "E" + esc + "&k2S" + esc + "&l8D" + "      KORVEL", "\f" + esc + "E"},
  };
  for (const Case& c : cases) {
    DataFolder folder;
    RunResult r = run_program(KORVEL_BIN, {"COPPER"}, kLeaveEditPages + c.key + "N Q", folder.path());
    EXPECT_EQ(r.exit_code, 0) << c.key;
    EXPECT_EQ(count(r.out, kQuitBox), 1u) << c.key;
    if (c.starts.empty()) {
      EXPECT_FALSE(folder.exists("LPT1.PRN")) << c.key;
      continue;
    }
    const std::string printed = folder.read("LPT1.PRN");
    EXPECT_EQ(printed.substr(0, c.starts.size()), c.starts) << c.key;
    ASSERT_GE(printed.size(), c.ends.size());
    EXPECT_EQ(printed.substr(printed.size() - c.ends.size()), c.ends) << c.key;
    EXPECT_NE(printed.find("INPUT  PARAMETERS for  COPPER"), std::string::npos) << c.key;
  }
}

TEST(KorvelSession, AChosenPrintoutStaysChosenUntilSame) {
  NoSpoolerPath no_spooler;
  DataFolder folder;
  // Pass 1 (COPPER from the command line): O. Pass 2: R NICKEL, no printout
  // menu. Pass 3: S, which asks again: N.
  RunResult r = run_program(KORVEL_BIN, {"COPPER"},
                            kLeaveEditPages + "ON  " "RNICKEL\n" + kLeaveEditPages + "N  " "S" +
                                kLeaveEditPages + "NN Q",
                            folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(count(r.out, kQuitBox), 3u);
  EXPECT_EQ(count(r.out, kPrintoutTitle), 2u);
  const std::string printed = folder.read("LPT1.PRN");
  EXPECT_EQ(count(printed, "INPUT  PARAMETERS for  "), 2u);
  EXPECT_NE(printed.find("INPUT  PARAMETERS for  NICKEL"), std::string::npos);
}

TEST(KorvelSession, NoStrainRateMapMeansNoKeyIsAwaited) {
  // After the map step the space goes to the quit box with /s- (a new pass:
  // the menu), and to the map without it (then the quit box gets no key).
  for (bool map : {false, true}) {
    DataFolder folder;
    std::vector<std::string> args = {"COPPER"};
    if (!map) args.push_back("/s-");
    RunResult r = run_program(KORVEL_BIN, args, kLeaveEditPages + "NN ", folder.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(shows(r, kMenuPrompt), !map) << "/s- " << !map;
  }
}

TEST(KorvelSession, DuplicateThenReadTheCopy) {
  DataFolder folder;
  const std::string copper_refs = folder.read("matlrefs.dat");
  // Menu: D, COPPER, BRASS (typed in lower case); the menu again: R BRASS.
  RunResult r = run_program(KORVEL_BIN, {"/w:brass.lst"},
                            " Dcopper\nbrass\nRBRASS\n" + kLeaveEditPages + "NN Q", folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(count(r.out, kMenuPrompt), 2u);
  EXPECT_TRUE(shows(r, "Backing-up and Saving the Data"));
  // The copy is on file, with the backups of the old files beside it.
  const std::string pars = folder.read("matlpars.dat");
  EXPECT_NE(pars.find("BRASS     T-melt  1.35600000000000E+0003"), std::string::npos);
  EXPECT_NE(folder.read("matlrefs.dat").find("\x1b" "BRASS\n"), std::string::npos);
  EXPECT_EQ(folder.read("matlrefs.BAK"), copper_refs);
  // ... in the catalogue that the R prompt shows (added, not rescanned) ...
  EXPECT_NE(last_catalogue(r.out).find("BRASS"), std::string::npos);
  // ... and read back as the material of the map.
  EXPECT_NE(folder.read("brass.lst").find("INPUT  PARAMETERS for  BRASS"), std::string::npos);
}

TEST(KorvelSession, OverwriteQuestion) {
  DataFolder folder;
  // Duplicate COPPER onto NICKEL: n asks for a name again, y overwrites.
  // Then R shows the catalogue, with NICKEL once.
  RunResult r = run_program(KORVEL_BIN, {},
                            " DCOPPER\nNICKEL\nnNICKEL\nyRNICKEL\n" + kLeaveEditPages + "NN Q",
                            folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(count(r.out, "      Material: NICKEL.   IS THIS CORRECT (Y/N) ?  "), 2u);
  EXPECT_EQ(count(r.out, "THIS WILL OVER-WRITE AND DELETE EXISTING DATA"), 2u);
  EXPECT_EQ(count(r.out, "Enter  New NAME for the old material data..."), 2u);
  EXPECT_EQ(count(r.out, "Backing-up and Saving the Data"), 1u);
  const std::string pars = folder.read("matlpars.dat");
  EXPECT_NE(pars.find("NICKEL    T-melt  1.35600000000000E+0003"), std::string::npos);
  EXPECT_EQ(count(last_catalogue(r.out), "NICKEL"), 1u);
  EXPECT_EQ(count(last_catalogue(r.out), "MGO"), 1u);
}

TEST(KorvelSession, CreateAsksBeforeTakingAnExistingName) {
  // An empty name is asked for again without a question; COPPER asks, and
  // N asks for a name again; NEWMAT is new and taken at once. The input
  // ends in the entry screens of the new data set.
  DataFolder folder;
  RunResult r = run_program(KORVEL_BIN, {}, " C\nCOPPER\nNNEWMAT\n", folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(count(r.out, "IS THIS CORRECT (Y/N) ?"), 1u);
  EXPECT_EQ(count(r.out, "Enter  NAME  for new material..."), 2u);
}

TEST(KorvelSession, ANameThatCouldNotBeSavedIsAskedForAgain) {
  // A blank name, or one of two words, would save lines whose first word
  // is another material's name or a key. Both are refused with a message,
  // and the blanks around a name are taken off.
  const std::string refused = "A NAME MUST BE ONE WORD, WITHOUT BLANKS";
  {
    DataFolder folder;
    const std::string pars = folder.read("matlpars.dat");
    RunResult r = run_program(KORVEL_BIN, {}, " C \na b\n newmat\n", folder.path());
    EXPECT_EQ(count(r.out, refused), 2u);
    EXPECT_TRUE(shows(r, "Creating a new file for   NEWMAT  "));
    EXPECT_EQ(folder.read("matlpars.dat"), pars);
  }
  {
    DataFolder folder;
    const std::string pars = folder.read("matlpars.dat");
    RunResult r = run_program(KORVEL_BIN, {}, " DCOPPER\n \nA\tB\n brass \n", folder.path());
    EXPECT_EQ(count(r.out, refused), 2u);
    const std::string saved = folder.read("matlpars.dat");
    ASSERT_EQ(saved.substr(0, pars.size()), pars);
    const std::vector<std::string> added = lines_of(saved.substr(pars.size()));
    EXPECT_GE(added.size(), 24u);
    for (const std::string& line : added) EXPECT_EQ(line.rfind("BRASS     ", 0), 0u) << line;
  }
}

TEST(KorvelSession, ABlankNameOnTheCommandLineIsDroppedAndNothingIsSavedWithoutAName) {
  // As without a name: the title screen, and a menu without the "same
  // material" line. S goes on with no name; the edited parameters are not
  // saved.
  DataFolder folder;
  const std::string pars = folder.read("matlpars.dat");
  RunResult r = run_program(KORVEL_BIN, {" "}, " sy1\r1400\rn ", folder.path());
  EXPECT_FALSE(shows(r, kSameLine));
  EXPECT_TRUE(shows(r, "NOT SAVED: THIS DATA SET HAS NO NAME.  PRESS A KEY"));
  EXPECT_EQ(folder.read("matlpars.dat"), pars);
  EXPECT_FALSE(folder.exists("matlpars.BAK"));
}

TEST(KorvelSession, AMaterialWithoutParameterLinesIsNamedBeforeTheEnd) {
  // A name given but not on file ends a fast run at once; a name on file
  // longer than the catalogue's nine characters, chosen from the menu by
  // those nine, has no lines.
  struct Case {
    std::vector<std::string> args;
    const char* keys;
    const char* named;
    const char* line;
  } cases[] = {
      {{"NEWMAT", "/f"}, "s", "NEWMAT", "KORVEL: no material \"NEWMAT\" in matlpars.dat"},
      {{}, " RLONGERNAM\n", "LONGERNAM", "KORVEL: no parameter lines for \"LONGERNAM\" in matlpars.dat"},
  };
  for (const Case& c : cases) {
    DataFolder folder;
    folder.add_copper_copy("LONGERNAME", {});
    RunResult r = run_program(KORVEL_BIN, c.args, c.keys, folder.path());
    EXPECT_EQ(r.exit_code, 7) << c.named;
    EXPECT_EQ(lines_of(r.out).back(), c.line);
  }
}

TEST(KorvelSession, ControlCAtAPromptEndsAtOnceWithoutSaving) {
  // Each run has keys left after its control-C that would go on.
  const std::vector<std::string> inputs = {
      "\x03" "RCOPPER\n",                    // title screen
      " \x03" "RCOPPER\n",                   // material menu
      " RCOP\x03" "PER\n",                   // name field
      " DCOPPER\nNICKEL\n\x03" "y",          // overwrite question
      " RCOPPER\n" + kLeaveEditPages + "\x03" "NN Q",   // printout menu
      " RCOPPER\n" + kLeaveEditPages + "N\x03" "N Q",   // re-edit prompt
  };
  for (const std::string& input : inputs) {
    DataFolder folder;
    const std::string pars = folder.read("matlpars.dat");
    RunResult r = run_program(KORVEL_BIN, {}, input + std::string(10, ' ') + "A", folder.path());
    EXPECT_EQ(r.exit_code, 0) << input;
    EXPECT_FALSE(shows(r, kQuitBox)) << input;
    EXPECT_FALSE(shows(r, "HELP  SCREEN  3")) << input;
    EXPECT_EQ(folder.read("matlpars.dat"), pars) << input;
  }
}

TEST(KorvelSession, QuitBoxJudgesAnExtendedKeyByItsSecondCode) {
  // Page Down arrives as 0 and 81, which is "Q": the run ends as after Q,
  // with exit code 2 for this material's warning. Up arrow (0, 72) and
  // Alt-Q (0, 16) go on to the menu, where the input ends (control-C, 0).
  struct Case {
    const char* key;
    bool quits;
  } cases[] = {{"\x1b[6~", true}, {"\x1b[A", false}, {"\x1bq", false}, {"q", true}, {"x", false}};
  for (const Case& c : cases) {
    DataFolder folder;
    folder.add_copper_copy("BADCOPPER", {{"Burgr", "1.0"}});
    // Printout: N. The data check's one message: a key. Re-edit: N. Map: a key.
    RunResult r = run_program(KORVEL_BIN, {"BADCOPPER"}, kLeaveEditPages + "N N " + c.key, folder.path());
    EXPECT_EQ(r.exit_code, c.quits ? 2 : 0) << c.key + 1;
    EXPECT_EQ(shows(r, kMenuPrompt), !c.quits) << c.key + 1;
  }
}

// --- Information screens ----------------------------------------------------

TEST(KorvelHelpScreens, OrderOfTheScreensFromTheTitleScreen) {
  const std::vector<std::string> all = {"COPYING", "COPYING continued", "WARRANTY", "HELP  SCREEN  1:1",
                                        "HELP  SCREEN  1:2", "HELP  SCREEN  1:3", "HELP  SCREEN  3"};
  const std::vector<std::string> help = {"HELP  SCREEN  1:1", "HELP  SCREEN  1:2", "HELP  SCREEN  1:3"};
  struct Case {
    std::string key;
    std::vector<std::string> pages;
  } cases[] = {
      {"C", {"COPYING", "COPYING continued", "WARRANTY"}},
      {"w", {"WARRANTY", "COPYING", "COPYING continued"}},
      {"h", {}},
      {"x", {}},
      {"\x1b[A", {}},  // an extended key is "any other key", whatever its code
  };
  for (Case& c : cases) {
    if (c.key != "x" && c.key != "\x1b[A") c.pages.insert(c.pages.end(), help.begin(), help.end());
    // One key per page, then A at the material menu: had a page taken more
    // or fewer keys, help screen 3 would not come last.
    DataFolder folder;
    RunResult r = run_program(KORVEL_BIN, {}, c.key + std::string(c.pages.size(), ' ') + "A", folder.path());
    std::vector<std::string> expected = c.pages;
    expected.push_back("HELP  SCREEN  3");
    EXPECT_EQ(headings_in_order(r.out, all), expected) << c.key;
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count(r.out, kMenuPrompt), 1u) << c.key;
  }
}

TEST(KorvelHelpScreens, ControlCAtAnyOfTheirPromptsEndsTheRun) {
  // C leads through six pages; control-C at the n-th ends there, although
  // the keys after it would go on to the menu and help screen 3. The same
  // for help screens 2 and 3 at the material menu.
  std::vector<std::string> inputs = {"\x03"};
  for (int n = 0; n < 6; ++n) inputs.push_back("C" + std::string(n, ' ') + "\x03");
  inputs.push_back(" H\x03");
  inputs.push_back(" A\x03");
  for (const std::string& input : inputs) {
    DataFolder folder;
    RunResult r = run_program(KORVEL_BIN, {}, input + std::string(8, ' ') + "A", folder.path());
    EXPECT_EQ(r.exit_code, 0) << input;
    EXPECT_EQ(count(r.out, "HELP  SCREEN  3"), input == " A\x03" ? 1u : 0u) << input;
    EXPECT_EQ(count(r.out, kMenuPrompt), input[0] == ' ' ? 1u : 0u) << input;
  }
}

TEST(KorvelHelpScreens, PageOneRebuildsTheCatalogueWhileItSaysWait) {
  // After help page 1:1 the catalogue is built, so the R prompt shows it
  // without scanning the data file again.
  for (bool help : {true, false}) {
    DataFolder folder;
    RunResult r = run_program(KORVEL_BIN, {}, help ? "H   R" : " R", folder.path());
    EXPECT_EQ(shows(r, "SCANNING  THE   DATA"), !help);
    EXPECT_TRUE(shows(r, "COPPER"));
    if (help) {
      size_t page1 = r.out.find("HELP  SCREEN  1:1");
      size_t wait = r.out.find("                WAIT...");
      size_t page2 = r.out.find("HELP  SCREEN  1:2");
      EXPECT_LT(page1, wait);
      EXPECT_LT(wait, page2);
    }
  }
}

TEST(KorvelHelpScreens, HelpScreenThreeShowsTheUsage) {
  DataFolder folder;
  RunResult r = run_program(KORVEL_BIN, {}, " A", folder.path());
  EXPECT_TRUE(shows(r, "Command Line Options"));
  EXPECT_TRUE(shows(r, " usage:  KORVEL <dataname> <options>"));
  EXPECT_TRUE(shows(r, " /c      produces a CGA 640x200 plot - easy screen printing"));
}

}  // namespace
