#include "control/long_options.h"

#include <gtest/gtest.h>

#include "control/options.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace control {
namespace {

struct Outcome {
  int exit_code = -1;  // -1: the program goes on
  std::string out;
  std::vector<std::string> plot_files;
};

Outcome parse(std::vector<std::string> args, const BuildConfig& build = kReleaseBuild) {
  Outcome outcome;
  platform::StreamDisplay display(&outcome.out);
  platform::Console console;
  console.set_display(&display);
  try {
    parse_long_options(console, build, args, outcome.plot_files);
  } catch (const platform::ProgramExit& end) {
    outcome.exit_code = end.code;
  }
  display.finish();
  return outcome;
}

TEST(LongOptions, PlotFilesAreKeptInOrderAndOtherArgumentsLeftAlone) {
  Outcome o = parse({"copper", "--plot=maps/{name}.png", "/f", "-w:x.lst", "--plot=Copper.SVG"});
  EXPECT_EQ(o.exit_code, -1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.plot_files, (std::vector<std::string>{"maps/{name}.png", "Copper.SVG"}));
}

TEST(LongOptions, RefusedWithALineAndCodeSeven) {
  struct Case {
    const char* arg;
    const char* line;
  } cases[] = {
      {"--plot=map.gif", "--plot=map.gif: the plot file's name must end in .png or .svg\n"},
      {"--plot=", "--plot=: the plot file's name must end in .png or .svg\n"},
      {"--plot", "--plot: the plot file's name must end in .png or .svg\n"},
      {"--plot=.png.txt", "--plot=.png.txt: the plot file's name must end in .png or .svg\n"},
      {"--plots=a.png", "--plots=a.png: unknown option (--help lists the options)\n"},
      {"--", "--: unknown option (--help lists the options)\n"},
  };
  for (const Case& c : cases) {
    Outcome o = parse({"copper", c.arg, "--help"});
    EXPECT_EQ(o.exit_code, 7) << c.arg;
    EXPECT_EQ(o.out, c.line);
  }
}

TEST(LongOptions, RateMapAndDataFiles) {
  platform::Console console;
  LongOptions options;
  parse_long_options(console, kReleaseBuild, {"copper", "--data=a.csv", "--rate-map", "--plot=m.png", "--data={name}"},
                     options);
  EXPECT_TRUE(options.rate_map);
  EXPECT_EQ(options.data_files, (std::vector<std::string>{"a.csv", "{name}"}));
  EXPECT_EQ(options.plot_files, std::vector<std::string>{"m.png"});

  for (const char* arg : {"--data=", "--data"}) {
    LongOptions refused;
    EXPECT_THROW(parse_long_options(console, kReleaseBuild, {arg}, refused), platform::ProgramExit) << arg;
  }
  // The plot files alone (korv, whose data sets have no rate axis) refuse
  // them and say why.
  for (const char* arg : {"--rate-map", "--data=a.csv"}) {
    Outcome o = parse({"copper", arg});
    EXPECT_EQ(o.exit_code, 7) << arg;
    EXPECT_EQ(o.out.rfind(std::string(arg) + ": this program draws the stress/temperature map alone", 0), 0u)
        << o.out;
  }
}

TEST(LongOptions, HelpAndVersionEndWithCodeZero) {
  Outcome help = parse({"--help", "--plot=x.gif"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind(" usage:  KORVEL <dataname> <options>\n", 0), 0u);
  // Every option on a line of its own.
  for (const char* option : {"/f ", "/d ", "/s- ", "/t-", "/l:<p> ", "/w:<fn> ", "/o ", "/c ", "/e ", "/h, /? ",
                             "--plot=FILE ", "--help ", "--version ", "--init-data "})
    EXPECT_NE(help.out.find("\n  " + std::string(option)), std::string::npos) << option;

  const std::string suite = "korvel (korvel suite) ";
  Outcome release = parse({"--version"});
  EXPECT_EQ(release.exit_code, 0);
  EXPECT_EQ(release.out.rfind(suite, 0), 0u) << release.out;
  EXPECT_NE(release.out.find(", built "), std::string::npos);
  EXPECT_NE(release.out.find("\nKORVEL v0.89 05 Dec 1991\n"), std::string::npos) << "the historic banner";
  Outcome diagnostic = parse({"--version"}, kDiagnosticBuild);
  EXPECT_EQ(diagnostic.out.rfind("korvel-diag (korvel suite) ", 0), 0u);
  EXPECT_NE(diagnostic.out.find("\nKORVEL v0.89 05 Dec 1991 (+Debug+Contour+CntrFix)\n"), std::string::npos);
}

TEST(LongOptions, TheOptionLettersIgnoreThem) {
  platform::Console console;
  platform::ScriptedKeyboard keyboard("");
  platform::FixedClock clock;
  platform::Io io{console, keyboard, clock};
  RunOptions options;
  parse_command_line(io, {"--plot=copper.png", "--help", "--version", "--fast", "copper"}, options);
  EXPECT_FALSE(options.fast_run);
  EXPECT_EQ(options.material_name, "copper");
}

}  // namespace
}  // namespace control
