// Every program of the suite answers --help and --version as any command
// does: on standard output, with exit code 0, in any folder.
#include <gtest/gtest.h>

#include "run_program.h"

namespace {

TEST(SuiteOptions, HelpAndVersionOnStandardOutputWithExitCodeZero) {
  struct Case {
    const char* program;
    const char* name;       // as --version names it
    const char* help_says;  // a line of the help text
  } cases[] = {
      {KORVEL_BIN, "korvel", "  --plot=FILE "},
      {KORVEL_DIAG_BIN, "korvel-diag", "  /w:<fn> "},
      {LINESORT_BIN, "linesort", "  --sort-memory=BYTES "},
      {KORVSHELL_BIN, "korvshell", "  /w:<file> "},
      {KORVSHELLS_BIN, "korvshells", "usage: korvshells "},
      {KORV_BIN, "korv", "  --plot=FILE "},
  };
  e2e::TempFolder empty;  // no data files: the answer comes first
  for (const Case& c : cases) {
    e2e::RunResult version = e2e::run_program(c.program, {"--version"}, "", empty.path());
    EXPECT_EQ(version.exit_code, 0) << c.name;
    EXPECT_EQ(version.out.rfind(std::string(c.name) + " (korvel suite) ", 0), 0u) << version.out;
    EXPECT_EQ(version.err, "") << c.name;
    e2e::RunResult help = e2e::run_program(c.program, {"--help"}, "", empty.path());
    EXPECT_EQ(help.exit_code, 0) << c.name;
    EXPECT_NE(help.out.find(c.help_says), std::string::npos) << help.out;
  }
}

}  // namespace
