/*
 * Tests parse_command_line through Parse, which runs it on a console writing into a string with a
 * scripted keyboard and keeps the exit code of any ProgramExit. The cases cover the defaults,
 * option case and prefixes, printer types, material names, an empty listing name, and help ending
 * the run before later arguments are read.
 */
#include "control/options.h"

#include <gtest/gtest.h>

#include "platform/process.h"

namespace control {
namespace {

// Parses a command line on a console of its own; returns the exit code of a
// run the parse ended, or -1.
struct Parse {
  // All the work happens in the constructor. exit_code stays -1 when the parse returns normally.
  explicit Parse(std::vector<std::string> args, std::string keys = "") : keyboard(std::move(keys)) {
    console.set_display(&display);
    platform::Io io{console, keyboard, clock};
    try {
      parse_command_line(io, args, options);
    } catch (const platform::ProgramExit& end) {
      exit_code = end.code;
    }
    // Called whether or not the parse ended the run, before a test reads out.
    display.finish();
  }
  std::string out;
  // Declared after out because it is built with out's address, and members are constructed in
  // declaration order.
  platform::StreamDisplay display{&out};
  platform::Console console;
  platform::ScriptedKeyboard keyboard;
  platform::FixedClock clock;
  RunOptions options;
  int exit_code = -1;
};

TEST(CommandLine, DefaultsWithoutArguments) {
  Parse p({});
  EXPECT_EQ(p.exit_code, -1);
  EXPECT_FALSE(p.options.name_given);
  EXPECT_FALSE(p.options.fast_run);
  EXPECT_TRUE(p.options.strain_rate_map);
  EXPECT_TRUE(p.options.temperature_map);
  EXPECT_EQ(p.options.printer_type, 'O');
  EXPECT_EQ(p.out, "");
}

TEST(CommandLine, SwitchesInEitherCaseAndPrefix) {
  // "/fast" sets fast_run because only the second character is read.
  for (const char* fast : {"/F", "-f", "/fast"}) EXPECT_TRUE(Parse({fast}).options.fast_run) << fast;
  // "/x" is ignored, "/s+" leaves the strain-rate map on, and "/t-" turns the temperature map off.
  Parse p({"/o", "-C", "/x", "/s+", "/t-"});
  EXPECT_TRUE(p.options.olivetti_plot);
  EXPECT_TRUE(p.options.cga_plot);
  EXPECT_TRUE(p.options.strain_rate_map);
  EXPECT_FALSE(p.options.temperature_map);
  EXPECT_FALSE(Parse({"/s-"}).options.strain_rate_map);
  Parse demo({"/d"});
  EXPECT_TRUE(demo.options.demo_pause);
  EXPECT_TRUE(demo.options.fast_run);
}

TEST(CommandLine, PrinterTypes) {
  struct Case {
    const char* arg;
    char type;
  } cases[] = {{"/l:E", 'E'}, {"/l:l", 'L'}, {"/l:X", 'O'}, {"/l", 'O'}, {"/l:Epson", 'O'}};
  for (const Case& c : cases) {
    Parse p({c.arg});
    EXPECT_TRUE(p.options.print_listing) << c.arg;
    EXPECT_EQ(p.options.printer_type, c.type) << c.arg;
  }
}

TEST(CommandLine, DataNamesKeepTheirCaseAndTheLastWins) {
  Parse p({"copper", "/f", "Nickel"});
  EXPECT_TRUE(p.options.name_given);
  EXPECT_EQ(p.options.material_name, "Nickel");
  std::string thirty(30, 'N');
  // Thirty characters is the limit itself, so this name is kept.
  EXPECT_EQ(Parse({thirty}).options.material_name, thirty);
}

TEST(CommandLine, ANameThatCouldNotBeSavedIsDropped) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {""}, {" "}, {" CU"}, {"A B"}, {"COPPER", "A\tB"}}) {
    Parse p(args);
    EXPECT_FALSE(p.options.name_given) << args.back();
    EXPECT_EQ(p.options.material_name, "") << args.back();
  }
}

TEST(CommandLine, EmptyListingNameIsIgnored) {
  Parse p({"/w:"});
  EXPECT_FALSE(p.options.file_listing);
  EXPECT_EQ(p.exit_code, -1);
}

TEST(CommandLine, HelpWaitsForAKeyAndIgnoresLaterArguments) {
  // The single space answers help's prompt. "/?" ends the run before "/e" or the plot-file option
  // is read, so the exit code is 1, not 7, and no exit-code list appears.
  Parse p({"/?", "/e", "/sl:x.pic"}, " ");
  EXPECT_EQ(p.exit_code, 1);
  EXPECT_NE(p.out.find(" usage:  KORVEL <dataname> <options>\n"), std::string::npos);
  EXPECT_NE(p.out.find("press <space bar> for more...\n\n"), std::string::npos);
  EXPECT_EQ(p.out.find("Exit codes are:"), std::string::npos);
  EXPECT_EQ(p.keyboard.read_key(), 3);  // the one key was read
}

}  // namespace
}  // namespace control
