// korv on a real terminal: run in a pseudo-terminal, through its screens to
// a map and the quit box, and the ways it ends before any screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pseudo_terminal.h"
#include "run_program.h"

namespace {

using e2e::Terminal;

const std::string kLeaveAlternateScreen = "\x1b[?1049l";

// The number of lines of `text` that start with `start`.
size_t lines_starting(const std::string& text, const std::string& start) {
  size_t n = 0;
  for (const std::string& line : e2e::lines_of(text)) n += line.rfind(start, 0) == 0;
  return n;
}

// Keys to type, then what the terminal must show for them.
struct Step {
  std::string keys;
  std::string shows;
  const char* what;
};

void walk(Terminal& terminal, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (!step.keys.empty()) {
      ASSERT_TRUE(terminal.type(step.keys)) << step.what;
    }
    ASSERT_TRUE(terminal.wait_for(step.shows)) << step.what;
  }
}

// From the title screen to COPPER's parameter page.
void go_to_copper_parameters(Terminal& terminal) {
  ASSERT_TRUE(terminal.started());
  walk(terminal, {{"", "\x1b[?1049h", "the alternate screen"},
                  {"", "DEFORMATION-MECHANISM", "the title screen"},
                  {" ", "SELECTION", "the material menu"},
                  {"R", "CONTAINS:", "the catalogue"},
                  {"COPPER\r", "KORV        INPUT PARAMETERS FOR   COPPER", "the parameter page"}});
}

// From the re-edit question: `keys` for the map (N and what follows), a key
// at the finished map, Q at the quit box.
void draw_the_map_and_quit(Terminal& terminal, const std::string& keys) {
  // The map as character art: the Braille block among its characters.
  walk(terminal, {{"", "RE-EDIT", "the re-edit question"}, {keys, "\xe2\xa0", "the map"}});
  terminal.wait_until_quiet(1000);
  walk(terminal, {{" ", "QUIT", "the quit box"}});
  ASSERT_TRUE(terminal.type("Q"));
}

// The screens are drawn cell run by cell run: each check looks for what is
// written in one piece.
TEST(KorvTerminal, FromTheTitleScreenThroughAnEditAndAMapToTheQuitBox) {
  e2e::DataFolder folder;
  const std::string pars = folder.read("matlpars.dat");
  Terminal terminal(KORV_BIN, folder.path());
  ASSERT_NO_FATAL_FAILURE(go_to_copper_parameters(terminal));

  // Line 14, n-plc: its data line in light grey while its value is typed,
  // then Srsplc rescaled beside it. Finished, not saved; the variables as
  // they are; no hardcopy, no re-edit.
  ASSERT_NO_FATAL_FAILURE(walk(
      terminal, {{"Y14\r", "\x1b[0;37;40m   14   Power Law Creep Exponent", "the grey line"},
                 {"4\r", "137.80130", "Srsplc rescaled"},
                 {"YN", "KORV        INPUT VARIABLES FOR   COPPER", "the variable page"},
                 {"NN", "", "no hardcopy"}}));
  ASSERT_NO_FATAL_FAILURE(draw_the_map_and_quit(terminal, "N"));
  ASSERT_TRUE(terminal.wait_for(kLeaveAlternateScreen)) << "the terminal given back";
  EXPECT_EQ(terminal.finish(), 0);
  EXPECT_EQ(folder.read("matlpars.dat"), pars);
  EXPECT_EQ(lines_starting(folder.read("debug.txt"), " Normalised Temperature  "), 41u);
}

// In a terminal Escape stops the drawing (keys piped in are left for the
// questions after the map).
TEST(KorvTerminal, EscapeStopsTheMap) {
  e2e::DataFolder folder;
  Terminal terminal(KORV_BIN, folder.path());
  ASSERT_NO_FATAL_FAILURE(go_to_copper_parameters(terminal));
  ASSERT_TRUE(terminal.type("NNN"));
  ASSERT_NO_FATAL_FAILURE(draw_the_map_and_quit(terminal, "N\x1b"));
  EXPECT_EQ(terminal.finish(), 0);
  EXPECT_LT(lines_starting(folder.read("debug.txt"), " Normalised Temperature  "), 41u);
}

// What ends korv before a screen is shown is said on the terminal's own
// screen, where it stays.
TEST(KorvTerminal, EndsBeforeAnyScreenSayWhy) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int columns, rows;
    const char* line;
    int exit_code;
  } cases[] = {
      {"a terminal too small", {}, 70, 20,
       "Graphics init error: This program needs a terminal of at least 80 columns and 24 rows;"
       " this one has 70 by 20.",
       6},
      {"a material without lines", {"nosuch"}, 80, 25,
       "KORV: no parameter lines for \"NOSUCH\" in matlpars.dat", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::DataFolder folder;
    Terminal terminal(KORV_BIN, folder.path(), c.args, c.columns, c.rows);
    ASSERT_TRUE(terminal.started());
    EXPECT_TRUE(terminal.wait_for(c.line));
    EXPECT_EQ(terminal.finish(), c.exit_code);
  }
}

}  // namespace
