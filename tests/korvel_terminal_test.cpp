// The map program on a real terminal: run in a pseudo-terminal, it draws its
// screens on the alternate screen, shows the map as a picture, and gives the
// terminal back when it ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

// A program running on the slave side of a pseudo-terminal, of 80x25 cells
// unless told otherwise.
class Terminal {
 public:
  Terminal(const std::string& program, const std::string& folder, std::vector<std::string> args = {},
           int columns = 80, int rows = 25) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(126);
      // Only TERM: what the picture looks like must not depend on the
      // terminal the tests happen to run in.
      clearenv();
      setenv("TERM", "xterm-256color", 1);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }

  // Reads the terminal's output until `text` has come since the last call
  // (true), or until nothing has for a while (false).
  bool wait_for(const std::string& text, int seconds = 30) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (true) {
      size_t at = pending_.find(text);
      if (at != std::string::npos) {
        pending_.erase(0, at + text.size());
        return true;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;  // the program has ended and the terminal closed
      pending_.append(buffer, static_cast<size_t>(n));
    }
  }

  // Reads until nothing more has come for `quiet_ms` milliseconds, or the
  // terminal has closed.
  void wait_until_quiet(int quiet_ms) {
    pollfd p{master_, POLLIN, 0};
    char buffer[4096];
    while (poll(&p, 1, quiet_ms) > 0) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      pending_.append(buffer, static_cast<size_t>(n));
    }
  }

  // Gives the terminal a new size, as a user dragging its window does.
  void resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }

  void signal(int sig) { ASSERT_EQ(kill(pid_, sig), 0); }

  // Forgets the output so far, once nothing more has come for `quiet_ms`.
  void settle(int quiet_ms) {
    wait_until_quiet(quiet_ms);
    pending_.clear();
  }

  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Reads what is left until the terminal closes, and returns the exit code.
  int finish() {
    wait_until_quiet(30000);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string pending_;  // output not yet matched
};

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
  terminal.type(" ");
  ASSERT_TRUE(terminal.wait_for("SELECTION")) << "the material menu";
  terminal.type("R");
  ASSERT_TRUE(terminal.wait_for("CONTAINS:")) << "the catalogue";
  ASSERT_TRUE(terminal.wait_for("ALUMINIUM"));
  terminal.type("COPPER\r");
  ASSERT_TRUE(terminal.wait_for("PARAMETERS")) << "the parameter page";
  terminal.type("NNN");
  ASSERT_TRUE(terminal.wait_for("PRINTOUT")) << "the printout menu";
  terminal.type("N");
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
  terminal.type("N");
  // The map comes as a picture: character art in this terminal, the Braille
  // block (U+2800 to U+28FF) among its characters.
  ASSERT_TRUE(terminal.wait_for("\xe2\xa0")) << "the map";
  // A key pressed while the map is drawn would pause the drawing.
  terminal.settle(1500);
  // A resize paints the picture afresh.
  terminal.resize(100, 30);
  ASSERT_TRUE(terminal.wait_for("\x1b[2J", 5));
  ASSERT_TRUE(terminal.wait_for("\xe2\xa0", 5)) << "the map after a resize";
  terminal.wait_until_quiet(500);
  terminal.type(" ");
  ASSERT_TRUE(terminal.wait_for("QUIT")) << "the quit box";
  terminal.type("Q");
  ASSERT_TRUE(terminal.wait_for("\x1b[?1049l")) << "the terminal given back";
  EXPECT_EQ(terminal.finish(), 0);
  EXPECT_EQ(folder.read("matlpars.dat"), pars);
}

TEST(KorvelTerminal, AResizeRepaintsTheWholeScreen) {
  DataFolder folder;
  Terminal terminal(KORVEL_BIN, folder.path());
  ASSERT_NO_FATAL_FAILURE(start_at_the_title_screen(terminal));
  terminal.type(" ");
  ASSERT_TRUE(terminal.wait_for("SELECTION")) << "the material menu";
  // Shrunk, then enlarged again: each time the menu is drawn anew on a
  // cleared terminal.
  for (auto [columns, rows] : {std::pair{60, 20}, std::pair{80, 25}}) {
    terminal.settle(300);
    terminal.resize(columns, rows);
    ASSERT_TRUE(terminal.wait_for("\x1b[2J", 5)) << columns;
    ASSERT_TRUE(terminal.wait_for("SELECTION", 5)) << columns;
  }
  terminal.type("\x03");
  ASSERT_TRUE(terminal.wait_for("\x1b[?1049l")) << "the terminal given back";
  EXPECT_EQ(terminal.finish(), 0);
}

TEST(KorvelTerminal, ASignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  for (int sig : {SIGXCPU, SIGUSR1}) {
    SCOPED_TRACE(sig);
    DataFolder folder;
    Terminal terminal(KORVEL_BIN, folder.path());
    ASSERT_NO_FATAL_FAILURE(start_at_the_title_screen(terminal));
    terminal.signal(sig);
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
  terminal.type("N\x1b");  // Esc waits for the first column
  ASSERT_TRUE(terminal.wait_for("\xe2\xa0")) << "the map";
  terminal.wait_until_quiet(500);
  terminal.type(" ");
  ASSERT_TRUE(terminal.wait_for("QUIT")) << "the quit box";
  terminal.type("Q");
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
    terminal.type(" ");
    ASSERT_TRUE(terminal.wait_for("SELECTION")) << "the material menu";
    terminal.type("\x03");  // control-C ends the program at a menu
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
