/*
 * Tests which command lines name standard output. It also tests that a StandardOutput without a
 * descriptor holds its bytes, while one with a descriptor writes them at once and closes the
 * descriptor when it is destroyed.
 */
#include "control/standard_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace control {
namespace {

TEST(StandardOutput, NamedByTheDataOrListingOptionAlone) {
  struct Case {
    std::vector<std::string> args;
    bool named;
  } cases[] = {
      {{"COPPER", "/f", "--data=-"}, true},
      {{"/w:-", "COPPER"}, true},
      {{"-W:-"}, true},
      {{"--data=-", "--help"}, false},  // answered on the standard output
      {{"--version", "/w:-"}, false},
      {{"--init-data", "--data=-"}, false},
      {{"--data=--"}, false},
      {{"--data=x.csv", "/w:x.lst"}, false},
      {{"/w:--"}, false},
      {{"--plot=-"}, false},  // refused: a plot file's format comes from its ending
      {{"-"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::string line;
    // The arguments joined by blanks label a failing case.
    for (const std::string& arg : c.args) line += arg + " ";
    EXPECT_EQ(standard_output_named(c.args), c.named) << line;
  }
}

TEST(StandardOutput, HeldForTheEndOrWrittenAtOnce) {
  // Default-constructed, so it has no descriptor and holds what is written.
  StandardOutput held;
  std::string error;
  EXPECT_TRUE(held.write("a,b\n", error));
  EXPECT_TRUE(held.write("1,2\n", error));
  EXPECT_EQ(held.held(), "a,b\n1,2\n");

  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  {
    // Given the pipe's write end, which its destructor closes when this block ends.
    StandardOutput direct(pipe_ends[1]);
    EXPECT_TRUE(direct.write("a,b\n", error));
    EXPECT_EQ(direct.held(), "");
  }  // closes its end
  char buffer[16] = {};
  EXPECT_EQ(::read(pipe_ends[0], buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string(buffer), "a,b\n");
  // A read of 0 means end of file, which comes only after the write end is closed; so the
  // destructor closed it, and nothing more was written.
  EXPECT_EQ(::read(pipe_ends[0], buffer, sizeof buffer), 0) << "written once, then closed";
  ::close(pipe_ends[0]);
}

}  // namespace
}  // namespace control
