// The map program on a real terminal: run in a pseudo-terminal, it draws its
// screens on the alternate screen, shows the map as a picture, and gives the
// terminal back when it ends.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "pseudo_terminal.h"
#include "run_program.h"

namespace {

using e2e::Terminal;

// A folder of its own with the shipped data files.
using e2e::DataFolder;

// The map program shown the title screen in a terminal of its own.
void start_at_the_title_screen(Terminal& terminal) {
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(terminal.wait_for("redistribution")) << "the title screen";
}

// From the title screen to the last question before the map: COPPER read
// from the catalogue, no edits, no printout.
void go_to_copper_map(Terminal& terminal) {
  ASSERT_TRUE(terminal.type(" "));
  ASSERT_TRUE(terminal.wait_for("SELECTION")) << "the material menu";
  ASSERT_TRUE(terminal.type("R"));
  ASSERT_TRUE(terminal.wait_for("CONTAINS:")) << "the catalogue";
  ASSERT_TRUE(terminal.wait_for("ALUMINIUM"));
  ASSERT_TRUE(terminal.type("COPPER\r"));
  ASSERT_TRUE(terminal.wait_for("PARAMETERS")) << "the parameter page";
  ASSERT_TRUE(terminal.type("NNN"));
  ASSERT_TRUE(terminal.wait_for("PRINTOUT")) << "the printout menu";
  ASSERT_TRUE(terminal.type("N"));
  ASSERT_TRUE(terminal.wait_for("RE-EDIT")) << "the re-edit prompt";
}

// The screens are drawn cell run by cell run, so the checks look for single
// words, which are never split.
TEST(KorvelTerminal, FromTheTitleScreenThroughAMapToTheQuitBox) {
  DataFolder folder;
  const std::string pars = folder.read("matlpars.dat");

  Terminal terminal(KORVEL_BIN, folder.path());
  ASSERT_TRUE(terminal.started());

  ASSERT_TRUE(terminal.wait_for("\x1b[?1049h")) << "the alternate screen";
  ASSERT_TRUE(terminal.wait_for("redistribution")) << "the title screen";
  ASSERT_NO_FATAL_FAILURE(go_to_copper_map(terminal));
  ASSERT_TRUE(terminal.type("N"));
  // The map comes as a picture: character art in this terminal, the Braille
  // block (U+2800 to U+28FF) among its characters.
  ASSERT_TRUE(terminal.wait_for("\xe2\xa0")) << "the map";
  // A key pressed while the map is drawn would pause the drawing.
  terminal.settle(1500);
  // A resize paints the picture afresh.
  ASSERT_TRUE(terminal.resize(100, 30));
  ASSERT_TRUE(terminal.wait_for("\x1b[2J", 5));
  ASSERT_TRUE(terminal.wait_for("\xe2\xa0", 5)) << "the map after a resize";
  terminal.wait_until_quiet(500);
  ASSERT_TRUE(terminal.type(" "));
  ASSERT_TRUE(terminal.wait_for("QUIT")) << "the quit box";
  ASSERT_TRUE(terminal.type("Q"));
  ASSERT_TRUE(terminal.wait_for("\x1b[?1049l")) << "the terminal given back";
  EXPECT_EQ(terminal.finish(), 0);
  EXPECT_EQ(folder.read("matlpars.dat"), pars);
}

TEST(KorvelTerminal, AResizeRepaintsTheWholeScreen) {
  DataFolder folder;
  Terminal terminal(KORVEL_BIN, folder.path());
  ASSERT_NO_FATAL_FAILURE(start_at_the_title_screen(terminal));
  ASSERT_TRUE(terminal.type(" "));
  ASSERT_TRUE(terminal.wait_for("SELECTION")) << "the material menu";
  // Shrunk, then enlarged again: each time the menu is drawn anew on a
  // cleared terminal.
  for (auto [columns, rows] : {std::pair{60, 20}, std::pair{80, 25}}) {
    terminal.settle(300);
    ASSERT_TRUE(terminal.resize(columns, rows));
    ASSERT_TRUE(terminal.wait_for("\x1b[2J", 5)) << columns;
    ASSERT_TRUE(terminal.wait_for("SELECTION", 5)) << columns;
  }
  ASSERT_TRUE(terminal.type("\x03"));
  ASSERT_TRUE(terminal.wait_for("\x1b[?1049l")) << "the terminal given back";
  EXPECT_EQ(terminal.finish(), 0);
}

TEST(KorvelTerminal, ASignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  for (int sig : {SIGXCPU, SIGUSR1}) {
    SCOPED_TRACE(sig);
    DataFolder folder;
    Terminal terminal(KORVEL_BIN, folder.path());
    ASSERT_NO_FATAL_FAILURE(start_at_the_title_screen(terminal));
    ASSERT_TRUE(terminal.signal(sig));
    EXPECT_TRUE(terminal.wait_for("\x1b[?1049l", 5)) << "the terminal given back";
    EXPECT_EQ(terminal.finish(), 128 + sig);
  }
}

TEST(KorvelTerminal, TheMapAsCharacterArtCarriesItsWordsAt80By25) {
  DataFolder folder;
  Terminal terminal(KORVEL_BIN, folder.path(), {"COPPER", "/f"});
  ASSERT_TRUE(terminal.started());
  // Each word comes whole after its cursor positioning.
  for (const char* word : {"ELASTIC", "DIFF-B", "COPPER", "First"})
    EXPECT_TRUE(terminal.wait_for(word)) << word;
  EXPECT_EQ(terminal.finish(), 0);
}

TEST(KorvelTerminal, AFastRunThatWarnedRepeatsTheDataCheckOnTheOrdinaryScreen) {
  DataFolder folder;
  Terminal terminal(KORVEL_BIN, folder.path(), {"ICE", "/f"});
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(terminal.wait_for("\x1b[?1049l")) << "the terminal given back";
  EXPECT_TRUE(terminal.wait_for("The data check of ICE found values outside their expected ranges (exit code 2):"));
  EXPECT_TRUE(terminal.wait_for("Melting Point"));
  EXPECT_EQ(terminal.finish(), 2);
}

// On a terminal the screens stay where they are; the numbers written to
// "-" come once the terminal is given back, and the data check's lines
// after them.
TEST(KorvelTerminal, TheNumbersForTheStandardOutputComeAfterTheScreens) {
  DataFolder folder;
  Terminal terminal(KORVEL_BIN, folder.path(), {"ICE", "/f", "--data=-"});
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(terminal.wait_for("\x1b[?1049l")) << "the terminal given back";
  EXPECT_TRUE(terminal.wait_for("t_over_tm,t_k,sigma_over_mu,")) << "the numbers after the screens";
  EXPECT_TRUE(terminal.wait_for("The data check of ICE found values outside their expected ranges"));
  EXPECT_EQ(terminal.finish(), 2);
  EXPECT_FALSE(folder.exists("-"));
}

// Esc stops the drawing: the numbers stop where the map did, but the
// figure, computed on its own, is the whole one a fast run writes.
TEST(KorvelTerminal, EscStopsTheMapButTheFigureIsWhole) {
  DataFolder folder;
  Terminal terminal(KORVEL_BIN, folder.path(), {"--data=part.csv", "--figure=esc.svg"});
  ASSERT_NO_FATAL_FAILURE(start_at_the_title_screen(terminal));
  ASSERT_NO_FATAL_FAILURE(go_to_copper_map(terminal));
  ASSERT_TRUE(terminal.type("N\x1b"));  // Esc waits for the first column
  ASSERT_TRUE(terminal.wait_for("\xe2\xa0")) << "the map";
  terminal.wait_until_quiet(500);
  ASSERT_TRUE(terminal.type(" "));
  ASSERT_TRUE(terminal.wait_for("QUIT")) << "the quit box";
  ASSERT_TRUE(terminal.type("Q"));
  EXPECT_EQ(terminal.finish(), 0);

  const size_t rows = e2e::lines_of(folder.read("part.csv")).size();
  EXPECT_LT(rows, 1u + 41 * 40) << "the map was stopped early";
  DataFolder fast;
  ASSERT_EQ(e2e::run_program(KORVEL_BIN, {"COPPER", "/f", "--figure=fast.svg"}, "", fast.path()).exit_code, 0);
  EXPECT_EQ(folder.read("esc.svg"), fast.read("fast.svg"));
}

TEST(KorvelTerminal, TwentyFourRowsAreEnoughFewerAreRefused) {
  DataFolder folder;
  {
    Terminal terminal(KORVEL_BIN, folder.path(), {}, 80, 24);
    ASSERT_NO_FATAL_FAILURE(start_at_the_title_screen(terminal));
    ASSERT_TRUE(terminal.type(" "));
    ASSERT_TRUE(terminal.wait_for("SELECTION")) << "the material menu";
    ASSERT_TRUE(terminal.type("\x03"));  // control-C ends the program at a menu
    EXPECT_EQ(terminal.finish(), 0);
  }
  {
    Terminal terminal(KORVEL_BIN, folder.path(), {}, 80, 23);
    ASSERT_TRUE(terminal.started());
    EXPECT_TRUE(terminal.wait_for("at least 80 columns and 24 rows; this one has 80 by 23"));
    EXPECT_EQ(terminal.finish(), 6);
  }
}

// A fast run keeps its map in a file, so a small terminal does not stop
// it: the run goes on in plain lines and says so. A run that asks
// questions still needs the whole screen.
TEST(KorvelTerminal, ASmallTerminalStopsOnlyARunThatNeedsItsScreens) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
  } cases[] = {
      {{"COPPER", "/f", "--plot=small.png"}, 0},
      {{"/d", "copper", "--plot=small.png"}, 0},
      {{"COPPER", "--plot=small.png"}, 6},
      {{"/f", "--plot=small.png"}, 6},
  };
  for (const Case& c : cases) {
    DataFolder folder;
    Terminal terminal(KORVEL_BIN, folder.path(), c.args, 70, 20);
    ASSERT_TRUE(terminal.started());
    if (c.exit_code == 0) {
      EXPECT_TRUE(terminal.wait_for("korvel: the terminal is smaller than 80x24; running without screens"));
      EXPECT_FALSE(terminal.wait_for("\x1b[?1049h", 5)) << "no alternate screen";
    } else {
      EXPECT_TRUE(terminal.wait_for("at least 80 columns and 24 rows; this one has 70 by 20"));
    }
    EXPECT_EQ(terminal.finish(), c.exit_code) << c.args[0];
    EXPECT_EQ(folder.exists("small.png"), c.exit_code == 0) << c.args[0];
  }
}

// A material not on file ends a fast run before any screen, with its line
// shown once: standard error is the same terminal.
TEST(KorvelTerminal, AMaterialNotOnFileEndsAFastRunBeforeAnyScreen) {
  DataFolder folder;
  Terminal terminal(KORVEL_BIN, folder.path(), {"COPER", "/f", "--plot=x.png"});
  ASSERT_TRUE(terminal.started());
  const std::string line = "KORVEL: no material \"COPER\" in matlpars.dat";
  EXPECT_TRUE(terminal.wait_for(line));
  EXPECT_FALSE(terminal.wait_for(line, 3)) << "said once";
  EXPECT_EQ(terminal.finish(), 7);
  EXPECT_FALSE(folder.exists("x.png"));
}

}  // namespace
