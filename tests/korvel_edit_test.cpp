// Editing and creating material data sets in whole sessions of the map
// program, run as a user's script runs it: redirected, in a folder of its
// own, every key on standard input. At the end of the input every key read
// is control-C, which ends the program with exit code 0, so the tests check
// what was written rather than only the exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using e2e::lines_of;
using e2e::run_program;
using e2e::RunResult;
using e2e::TempFolder;

const std::string kEsc = "\x1b";
const std::string kAltW = "\x1bw";
const std::string kQuitBox = "TO  CONTINUE,  PRESS  ANY  OTHER  KEY.";
// After the entry or edit screens: no printout, no re-edit, a key for the
// map, Q at the quit box.
const std::string kMapAndQuit = "NN Q";

std::string repeat(const std::string& keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += keys;
  return all;
}

struct DataFolder : e2e::DataFolder {
  DataFolder() {
    parameters = read("matlpars.dat");
    references = read("matlrefs.dat");
  }
  std::string parameters;  // as shipped
  std::string references;
};

// The listing line of a parameter, found by its description.
std::string listing_line(const std::string& listing, const std::string& description) {
  for (const std::string& line : lines_of(listing))
    if (line.find(description) != std::string::npos) return line;
  return "";
}

std::vector<std::string> lines_of_material(const std::string& file, const std::string& name) {
  std::vector<std::string> lines;
  for (const std::string& line : lines_of(file))
    if (line.rfind(name + " ", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(KorvelEditSession, ANewMaterialOfZerosIsSavedWithItsDefaults) {
  DataFolder folder;
  // Title screen: a key. Menu: C, the name. Class: RETURN (unknown). Every
  // parameter and variable 0, each screen saved; no reference text. No
  // printout; the data check's one message (IMC number 0 is outside its
  // range): a key; no re-edit; the map: a key; Q.
  const std::string keys = " CNEWMAT\n\r" + repeat("0\r", 23) + "y" + repeat("0\r", 14) + "y" +
                           kAltW + "y" + "N N Q";
  RunResult r = run_program(KORVEL_BIN, {"/w:new.lst"}, keys, folder.path());
  EXPECT_EQ(r.exit_code, 2);  // the data check's warning
  EXPECT_NE(r.out.find(kQuitBox), std::string::npos);

  // The shipped lines stay as they were; the new material's parameters
  // follow, and no variable line since every variable is at its default.
  const std::string pars = folder.read("matlpars.dat");
  ASSERT_EQ(pars.substr(0, folder.parameters.size()), folder.parameters);
  EXPECT_EQ(lines_of(pars.substr(folder.parameters.size())),
            (std::vector<std::string>{
                "NEWMAT    IMC     0.00000000000000E+0000",
                "NEWMAT    T-melt  1.50000000000000E+0003",
                "NEWMAT    T-dep   5.00000000000000E-0001",
                "NEWMAT    ShrMod  5.00000000000000E+0001",
                "NEWMAT    LatSrs  8.00000000000000E-0003",
                "NEWMAT    ObsSrs  1.00000000000000E-0003",
                "NEWMAT    LatErg  1.00000000000000E-0001",
                "NEWMAT    ObsErg  5.00000000000000E-0001",
                "NEWMAT    VolD0   1.00000000000000E-0004",
                "NEWMAT    VolErg  2.24489034738000E+0002",
                "NEWMAT    BdyD0   2.62074139420889E-0014",
                "NEWMAT    BdyErg  1.34693420842800E+0002",
                "NEWMAT    CorD0   1.00000000000000E-0023",
                "NEWMAT    CorErg  1.34693420842800E+0002",
                "NEWMAT    n-plc   3.00000000000000E+0000",
                "NEWMAT    Srsplc  2.50000000000000E+0001",
                "NEWMAT    plcErg  2.24489034738000E+0002",
                "NEWMAT    Burgr   3.50000000000000E-0010",
                "NEWMAT    Omega   1.80000000000000E-0029",
                "NEWMAT    Phnon   6.00000000000000E-0010",
                "NEWMAT    Eltrn   2.00000000000000E-0008",
                "NEWMAT    BrkDn   1.00000000000000E-0003",
                "NEWMAT    DffCt   3.00000000000000E-0001",
                "NEWMAT    PhsCh   1.50000000000000E+0003",
            }));
  // The variables' save, which wrote nothing, made the last backup.
  EXPECT_EQ(folder.read("matlpars.BAK"), pars);

  // A reference block of one blank row.
  EXPECT_EQ(folder.read("matlrefs.dat"),
            folder.references + kEsc + "NEWMAT\n" + std::string(61, ' ') + "\n" + kEsc + "\n");
  EXPECT_EQ(folder.read("matlrefs.BAK"), folder.references);

  // The map was drawn for the data set as entered.
  EXPECT_NE(listing_line(folder.read("new.lst"), "Melting Point").find("1500"), std::string::npos);
}

TEST(KorvelEditSession, AnEditNotSavedIsUsedByTheMapOnly) {
  DataFolder folder;
  // COPPER from the command line. Parameters: line 1, 1400, then N and N
  // to the save. Variables and references: N.
  RunResult r = run_program(KORVEL_BIN, {"COPPER", "/w:copper.lst"},
                            "y1\r1400\rn" "n" "n" "n" + kMapAndQuit, folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find(kQuitBox), std::string::npos);
  EXPECT_EQ(folder.read("matlpars.dat"), folder.parameters);
  EXPECT_EQ(folder.read("matlrefs.dat"), folder.references);
  EXPECT_FALSE(folder.exists("matlpars.BAK"));
  EXPECT_FALSE(folder.exists("matlrefs.BAK"));
  const std::string melting = listing_line(folder.read("copper.lst"), "Melting Point");
  EXPECT_NE(melting.find("1400"), std::string::npos) << melting;
}

TEST(KorvelEditSession, ASaveBeyondTheFileSizeLimitEndsAsAWriteErrorAndKeepsTheFile) {
  DataFolder folder;
  ASSERT_GT(folder.parameters.size(), 8u * 1024);
  // bash counts the limit in blocks of 1024 bytes. Parameters: line 1,
  // 1400, N, then Y to the save.
  RunResult r = run_program("/bin/bash", {"-c", "ulimit -f 8 && exec \"$0\" \"$@\"", KORVEL_BIN, "COPPER"},
                            "y1\r1400\rny", folder.path());
  EXPECT_EQ(r.exit_code, 101);
  EXPECT_NE(r.out.find("File read/write error"), std::string::npos);
  EXPECT_EQ(folder.read("matlpars.dat"), folder.parameters);
  EXPECT_FALSE(folder.exists("matlpars.TMP"));
  EXPECT_FALSE(folder.exists("matlpars.BAK"));
}

TEST(KorvelEditSession, ASavedEditKeepsThePreviousFileAsBackup) {
  DataFolder folder;
  // Parameters: line 1, 1400, N, then Y to the save. Variables: line 9 (KorCnN),
  // 12, finished, saved. References: typed over, finished, saved.
  RunResult r = run_program(KORVEL_BIN, {"COPPER", "/w:copper.lst"},
                            "y1\r1400\rny" "y9\r12\ryy" "yCu" + kAltW + "yy" + kMapAndQuit,
                            folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find(kQuitBox), std::string::npos);

  // The first save's backup was replaced by the second's: it holds the
  // file with the new parameters and without the variable line.
  const std::string pars = folder.read("matlpars.dat");
  const std::string backup = folder.read("matlpars.BAK");
  EXPECT_EQ(pars, backup + "COPPER    KorCnN  1.20000000000000E+0001\n");
  const std::vector<std::string> copper = lines_of_material(backup, "COPPER");
  ASSERT_EQ(copper.size(), 24u);
  EXPECT_EQ(copper[1], "COPPER    T-melt  1.40000000000000E+0003");
  // The material's lines moved to the end; the others kept their order.
  const std::vector<std::string> lines = lines_of(backup);
  EXPECT_EQ(lines[0].rfind("ALUMINIUM ", 0), 0u);
  EXPECT_EQ(lines[lines.size() - 24], "COPPER    IMC     1.10000000000000E+0001");
  EXPECT_EQ(lines_of(folder.parameters).size(), lines.size());

  EXPECT_EQ(folder.read("matlrefs.BAK"), folder.references);
  const std::string refs = folder.read("matlrefs.dat");
  const size_t block = refs.find(kEsc + "COPPER\n");
  ASSERT_NE(block, std::string::npos);
  EXPECT_EQ(refs.substr(block + 8, 12), "Cuc, IMC 11.");
  EXPECT_EQ(refs.substr(refs.size() - 2), kEsc + "\n");
  EXPECT_EQ(refs.find(kEsc + "ALUMINIUM\n"), 0u);
}

TEST(KorvelEditSession, CtrlAndAltCursorKeysMoveTheEditorOnePlace) {
  // In the reference editor an extended key it has no use for moves the
  // cursor one place right; only Ctrl-PgUp and Ctrl-PgDn go to the text's
  // start and end. Each letter is typed where the key before left the
  // cursor: Ctrl-End, Ctrl-Up, Alt-Left, Ctrl-Home, Ctrl-Down, then
  // Ctrl-PgDn (the last place) and Ctrl-PgUp (the first).
  DataFolder folder;
  const std::string editor_keys = "\x1b[1;5FA" "\x1b[1;5AB" "\x1b[1;3DC" "\x1b[1;5HD" "\x1b[1;5BH"
                                  "\x1b[6;5~E" "\x1b[5;5~G";
  RunResult r = run_program(KORVEL_BIN, {"COPPER"}, "nny" + editor_keys + kAltW + "yy" + kMapAndQuit,
                            folder.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find(kQuitBox), std::string::npos);

  const std::vector<std::string> refs = lines_of(folder.read("matlrefs.dat"));
  const auto block = std::find(refs.begin(), refs.end(), kEsc + "COPPER");
  ASSERT_GE(refs.end() - block, 21);
  EXPECT_EQ(block[1].substr(0, 12), "GAcB CMD H1.");  // was "Fcc, IMC 11."
  EXPECT_EQ(block[19].substr(59), "E ");             // row 19, column 60
  EXPECT_EQ(block[20], kEsc);
}

}  // namespace
