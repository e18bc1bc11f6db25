/*
 * Drives parse_long_options through a Console whose StreamDisplay collects the output in a string.
 * A program end is seen by catching platform::ProgramExit and keeping its code, with -1 left when
 * parsing returns. parse uses the plot-files-only overload, as korv does. parse_all uses korvel's
 * full LongOptions overload. The cases check accepted values, the exact refusal lines with code 7,
 * the help and version texts, and that the option-letter parser ignores "--" arguments.
 */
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

// The plot-files-only overload, so every option with a korvel_only reason is refused here.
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
  // After the catch, so it runs whether or not the program ended.
  display.finish();
  return outcome;
}

TEST(LongOptions, PlotFilesAreKeptInOrderAndOtherArgumentsLeftAlone) {
  // "copper", "/f" and "-w:x.lst" do not start with "--" and are skipped. The upper-case ".SVG" is
  // taken.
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
    // --help follows each bad argument. Since the bad one is read first, its refusal comes before
    // any help text.
    Outcome o = parse({"copper", c.arg, "--help"});
    EXPECT_EQ(o.exit_code, 7) << c.arg;
    EXPECT_EQ(o.out, c.line);
  }
}

TEST(LongOptions, RateMapAndDataFiles) {
  platform::Console console;
  LongOptions options;
  // korvel's overload, called with no display, since nothing here is refused.
  parse_long_options(console, kReleaseBuild, {"copper", "--data=a.csv", "--rate-map", "--plot=m.png", "--data={name}"},
                     options);
  EXPECT_TRUE(options.rate_map);
  EXPECT_EQ(options.data_files, (std::vector<std::string>{"a.csv", "{name}"}));
  EXPECT_EQ(options.plot_files, std::vector<std::string>{"m.png"});

  // Both forms give an empty value, which read_data_file refuses. The end shows up as a thrown
  // ProgramExit.
  for (const char* arg : {"--data=", "--data"}) {
    LongOptions refused;
    EXPECT_THROW(parse_long_options(console, kReleaseBuild, {arg}, refused), platform::ProgramExit) << arg;
  }
  // The plot files alone (korv, whose data sets have no rate axis and no
  // figure) refuse them and say why.
  struct Refused {
    const char* arg;
    const char* why;
  } refused[] = {
      {"--rate-map", ": this program draws the stress/temperature map alone"},
      {"--data=a.csv", ": this program draws the stress/temperature map alone"},
      {"--figure=cu.pdf", ": this program draws the screen's map alone"},
      {"--dpi=72", ": this program draws the screen's map alone"},
      {"--figure-size=100x80", ": this program draws the screen's map alone"},
  };
  for (const Refused& r : refused) {
    Outcome o = parse({"copper", r.arg});
    EXPECT_EQ(o.exit_code, 7) << r.arg;
    // A prefix check, because the wrapped reason continues on a second line.
    EXPECT_EQ(o.out.rfind(std::string(r.arg) + r.why, 0), 0u) << o.out;
  }
}

// The reason is longer than a line, so it breaks between words, not inside one.
TEST(LongOptions, ARefusalWiderThanTheScreenIsCutBetweenWords) {
  Outcome o = parse({"copper", "--rate-map"});
  EXPECT_EQ(o.exit_code, 7);
  EXPECT_EQ(o.out,
            "--rate-map: this program draws the stress/temperature map alone (its data sets\n"
            "have no strain-rate axis or temperature contours)\n");
}

// korvel's parse, every option.
struct FullOutcome {
  int exit_code = -1;  // -1: the program goes on
  std::string out;
  LongOptions options;
};

// korvel's overload, with `more` true.
FullOutcome parse_all(const std::vector<std::string>& args) {
  FullOutcome outcome;
  platform::StreamDisplay display(&outcome.out);
  platform::Console console;
  console.set_display(&display);
  try {
    parse_long_options(console, kReleaseBuild, args, outcome.options);
  } catch (const platform::ProgramExit& end) {
    outcome.exit_code = end.code;
  }
  display.finish();
  return outcome;
}

TEST(LongOptions, FigureFilesResolutionAndPageSize) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> figure_files;
    int dpi;
    double width, height;
  } cases[] = {
      {{"copper", "/f"}, {}, 300, 160, 120},  // the defaults
      {{"--figure=cu.pdf", "--figure=maps/{name}.svg", "--figure=Cu.PNG"},
       {"cu.pdf", "maps/{name}.svg", "Cu.PNG"},
       300,
       160,
       120},
      {{"--figure=A.Pdf", "--figure=b.sVg"}, {"A.Pdf", "b.sVg"}, 300, 160, 120},
      {{"--dpi=30", "--figure-size=80x1000"}, {}, 30, 80, 1000},
      {{"--dpi=2400", "--figure-size=1000X60"}, {}, 2400, 1000, 60},
      {{"--figure-size=88.5x60", "--dpi=72"}, {}, 72, 88.5, 60},
      {{"--figure-size=100x80", "--dpi=96", "--figure-size=120.25x90.5", "--dpi=150"}, {}, 150, 120.25, 90.5},
  };
  for (const Case& c : cases) {
    FullOutcome o = parse_all(c.args);
    const std::string args = ::testing::PrintToString(c.args);
    EXPECT_EQ(o.exit_code, -1) << args << o.out;
    EXPECT_EQ(o.out, "") << args;
    EXPECT_EQ(o.options.figure_files, c.figure_files) << args;
    EXPECT_EQ(o.options.figure.dpi, c.dpi) << args;
    EXPECT_DOUBLE_EQ(o.options.figure.width, c.width) << args;
    EXPECT_DOUBLE_EQ(o.options.figure.height, c.height) << args;
  }
}

TEST(LongOptions, FigureOptionsRefusedWithALineAndCodeSeven) {
  const std::string file = ": the figure file must end in .pdf, .svg, .png or .html\n";
  const std::string dpi = ": the dots per inch must be a whole number from 30 to 2400\n";
  const std::string size = ": the size must be WxH in mm (80x60 to 1000x1000)\n";
  struct Case {
    const char* arg;
    const std::string& why;
  } cases[] = {
      {"--figure=map.gif", file},       {"--figure=map.pdf.txt", file},  {"--figure=map.eps", file},
      {"--figure=.pdf", file},          {"--figure={name}", file},       {"--figure=", file},
      {"--figure", file},               {"--dpi=29", dpi},               {"--dpi=2401", dpi},
      {"--dpi=0", dpi},                 {"--dpi=", dpi},                 {"--dpi", dpi},
      {"--dpi=300.0", dpi},             {"--dpi=-300", dpi},             {"--dpi=+300", dpi},
      {"--dpi=3e2", dpi},               {"--dpi=72dpi", dpi},            {"--dpi= 300", dpi},
      {"--dpi=9999999999", dpi},
      {"--figure-size=160", size},      {"--figure-size=160x", size},    {"--figure-size=x120", size},
      {"--figure-size=0x120", size},    {"--figure-size=abcxdef", size}, {"--figure-size=160x120x3", size},
      {"--figure-size=79.9x120", size}, {"--figure-size=160x59.9", size}, {"--figure-size=160x1000.5", size},
      {"--figure-size=160 x 120", size}, {"--figure-size=160xx120", size}, {"--figure-size=-160x120", size},
      {"--figure-size=1e2x120", size},  {"--figure-size=160.x120", size}, {"--figure-size=160x.120", size},
      {"--figure-size=160*120", size},  {"--figure-size=infxnan", size}, {"--figure-size=", size},
      {"--figure-size", size},
  };
  for (const Case& c : cases) {
    // Refused in its place, before the --help that follows it.
    FullOutcome o = parse_all({"copper", "--figure=ok.pdf", c.arg, "--help"});
    EXPECT_EQ(o.exit_code, 7) << c.arg;
    EXPECT_EQ(o.out, c.arg + c.why);
  }
}

TEST(LongOptions, HelpAndVersionEndWithCodeZero) {
  // --help is read first and ends the program, so the bad plot file after it is never judged.
  Outcome help = parse({"--help", "--plot=x.gif"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind(" usage:  KORVEL <dataname> <options>\n", 0), 0u);
  // Every option on a line of its own.
  for (const char* option : {"/f ", "/d ", "/s- ", "/t-", "/l:<p> ", "/w:<fn> ", "/o ", "/c ", "/e ", "/h, /? ",
                             "--plot=FILE ", "--figure=FILE\n", "--dpi=N ", "--figure-size=WxH\n", "--help ",
                             "--version ", "--init-data "})
    EXPECT_NE(help.out.find("\n  " + std::string(option)), std::string::npos) << option;
  EXPECT_NE(help.out.find("For papers and talks, --figure="), std::string::npos) << help.out;

  const std::string suite = "korvel (korvel suite) ";
  Outcome release = parse({"--version"});
  EXPECT_EQ(release.exit_code, 0);
  EXPECT_EQ(release.out.rfind(suite, 0), 0u) << release.out;
  EXPECT_NE(release.out.find(", built "), std::string::npos);
  // The banner joins the program's name, version and build date.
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
  // parse_command_line leaves every "--" argument alone: "--fast" is not taken for /f, and
  // "copper" remains the material.
  parse_command_line(io, {"--plot=copper.png", "--help", "--version", "--fast", "copper"}, options);
  EXPECT_FALSE(options.fast_run);
  EXPECT_EQ(options.material_name, "copper");
}


// --set KEY=VALUE, as one argument or two: the key as the data file writes
// it, the value a real number.
TEST(LongOptions, SetValuesTaken) {
  struct Case {
    std::vector<std::string> args;
    const char* key;
    bool variable;
    int index;
    double value;
  } cases[] = {
      {{"--set", "KorGsz=10"}, "KorGsz", true, 2, 10},
      {{"--set=KorStN=299"}, "KorStN", true, 1, 299},
      {{"--set", "KorStN=99.6"}, "KorStN", true, 1, 99.6},
      {{"--set=T-melt=1358"}, "T-melt", false, 1, 1358},
      {{"--set", "KorSy-=1E-6"}, "KorSy-", true, 3, 1e-6},
      {{"--set", "KorCn*=-2.5e+1"}, "KorCn*", true, 8, -25},
      {{"--set=IMC=12"}, "IMC", false, 0, 12},
      {{"--set", "Burgr=2.56e-10"}, "Burgr", false, 17, 2.56e-10},
  };
  // Key, kind and index come from read_set_value. A variable and a parameter may share an index,
  // such as KorStN and T-melt at 1.
  for (const Case& c : cases) {
    platform::Console console;
    LongOptions options;
    std::vector<std::string> args = {"copper", "/f"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    parse_long_options(console, kReleaseBuild, args, options);
    ASSERT_EQ(options.set_values.size(), 1u) << c.args.back();
    const SetValue& v = options.set_values[0];
    EXPECT_EQ(v.key, c.key);
    EXPECT_EQ(v.variable, c.variable) << c.key;
    EXPECT_EQ(v.index, c.index) << c.key;
    EXPECT_DOUBLE_EQ(v.value, c.value) << c.key;
  }
}

TEST(LongOptions, SetValuesKeptInOrderAndTheirValuesNotTakenForAName) {
  platform::Console console;
  LongOptions options;
  // The joined form and the two-argument form both count. KorGsz=10 is not taken for the material,
  // and the values stay in order.
  parse_long_options(console, kReleaseBuild, {"--set", "KorGsz=10", "--set=KorGsz=20", "copper"}, options);
  ASSERT_EQ(options.set_values.size(), 2u);
  EXPECT_EQ(options.set_values[1].value, 20);
  // A trailing "--set" with nothing after it stays unjoined.
  EXPECT_EQ(join_set_arguments({"--set", "KorGsz=10", "copper", "--set"}),
            (std::vector<std::string>{"--set=KorGsz=10", "copper", "--set"}));
}

TEST(LongOptions, SetValuesRefusedWithALineAndCodeSeven) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--set", "korgsz=10"},
       "--set=korgsz=10: no parameter or variable korgsz (keys as in the data file)\n"},
      {{"--set=Colour=1"},
       "--set=Colour=1: no parameter or variable Colour (keys as in the data file)\n"},
      {{"--set", "KorGsz=ten"}, "--set=KorGsz=ten: the value of KorGsz is not a number: \"ten\"\n"},
      {{"--set", "KorGsz="}, "--set=KorGsz=: the value of KorGsz is not a number: \"\"\n"},
      {{"--set", "KorGsz= 10"}, "--set=KorGsz= 10: the value of KorGsz is not a number: \" 10\"\n"},
      {{"--set", "KorGsz=10um"}, "--set=KorGsz=10um: the value of KorGsz is not a number: \"10um\"\n"},
      {{"--set", "KorGsz"}, "--set=KorGsz: give KEY=VALUE, e.g. --set KorGsz=100\n"},
      {{"--set", "=10"}, "--set==10: give KEY=VALUE, e.g. --set KorGsz=100\n"},
      {{"--set"}, "--set: give KEY=VALUE, e.g. --set KorGsz=100\n"},
      {{"--set=IMC=1.5"}, "--set=IMC=1.5: the IMC number must be a whole number\n"},
      {{"--set", "KorGsz=1e999"},
       "--set=KorGsz=1e999: the value of KorGsz is out of range: \"1e999\" is larger than\n"
       "any number the program holds\n"},
      {{"--set", "KorGsz=" + std::string(100000, 'x')},
       "--set=KorGsz=" + std::string(44, 'x') + "...: the value of\n"
       "KorGsz is not a number: \"" + std::string(37, 'x') + "...\"\n"},
      {{"--set", std::string(100000, 'K') + "=1"},
       "--set=" + std::string(51, 'K') + "...: no parameter or\nvariable " + std::string(37, 'K') +
           "... (keys as in the data file)\n"},
  };
  for (const Case& c : cases) {
    Outcome outcome;
    platform::StreamDisplay display(&outcome.out);
    platform::Console console;
    console.set_display(&display);
    LongOptions options;
    std::vector<std::string> args = {"copper"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    try {
      parse_long_options(console, kReleaseBuild, args, options);
    } catch (const platform::ProgramExit& end) {
      outcome.exit_code = end.code;
    }
    display.finish();
    EXPECT_EQ(outcome.exit_code, 7) << c.line;
    EXPECT_EQ(outcome.out, c.line);
  }
}

TEST(LongOptions, SetRefusedByAProgramThatTakesThePlotFilesAlone) {
  // The plot-files-only overload refuses --set with the program's own reason, before the value is
  // read.
  Outcome o = parse({"copper", "--set", "KorGsz=10"});
  EXPECT_EQ(o.exit_code, 7);
  EXPECT_EQ(o.out.rfind("--set=KorGsz=10: this program", 0), 0u) << o.out;
}

}  // namespace
}  // namespace control
