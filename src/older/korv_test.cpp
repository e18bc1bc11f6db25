// korv's own rules: its class numbering, its working limits, the
// recrystallisation label, its command line, its data check and listing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "control/options.h"
#include "material/data_check.h"
#include "material/ranges.h"
#include "material/tables.h"
#include "older/korv_data.h"
#include "older/korv_options.h"
#include "older/korv_program.h"
#include "older/korv_screens.h"
#include "older/korv_tables.h"
#include "physics/prepare.h"
#include "physics/rates.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace older {
namespace {

using material::MaterialDataSet;

// Each IMC number should map to a korv class. The cases include negative, huge and unlisted
// values: -1 and 18 give class 0, the IMC error; 100, -5 and 1e300 give unknown (20); 51 and 52
// both give ice (19).
TEST(KorvTables, ImcNumbersGiveKorvsOwnClasses) {
  const struct {
    double imc;
    int class_number;
  } cases[] = {
      {52, korv_ice},  {51, korv_ice}, {-1, korv_imc_error}, {100, korv_unknown},
      {-5, korv_unknown}, {11, korv_fcc}, {41, korv_diamond_elements}, {46, 9},
      {14, 4}, {18, korv_imc_error}, {1e300, korv_unknown},
  };
  for (const auto& c : cases)
    EXPECT_EQ(material::class_from_imc(korv_tables(), c.imc), c.class_number) << c.imc;
  // Every class the chooser offers that has a number comes back as itself.
  for (int cls = 1; cls < kKorvClassCount; ++cls) {
    // A class whose IMC is 0 is skipped, so only classes that have a number must round-trip.
    const double imc = material::imc_from_class(korv_tables(), cls);
    if (imc != 0) {
      EXPECT_EQ(material::class_from_imc(korv_tables(), imc), cls) << cls;
    }
  }
  // Class names come back blank-padded to their stored width and are compared whole.
  EXPECT_EQ(material::class_name(korv_tables(), korv_ice), "ice             ");
}

// From 20 the chooser wraps to 1, and from 0 it also goes to 1, so stepping from the error class
// lands on fcc.
TEST(KorvTables, TheChooserStepsForwardRoundTwentyToOne) {
  EXPECT_EQ(next_korv_class(20), 1);
  EXPECT_EQ(next_korv_class(0), 1);
  EXPECT_EQ(next_korv_class(1), 2);
  EXPECT_EQ(next_korv_class(19), 20);
}

// The other variables are filled first because the expected range of a variable is worked out from
// the whole data set.
TEST(KorvTables, WorkingLimitsAllowTenContoursAndACentimetreGrain) {
  MaterialDataSet data;
  data.variables[material::v_kor_stn] = 40;
  data.variables[material::v_kor_gsz] = 100;
  data.variables[material::v_kor_sy_low] = 1e-6;
  data.variables[material::v_kor_sy_high] = 1e-2;
  data.variables[material::v_kor_t_low] = 0;
  data.variables[material::v_kor_t_high] = 1;
  data.variables[material::v_kor_cnn] = 15;
  const material::ExpectedRange cnn = material::variable_range(korv_tables(), data, 9);
  // The expected range still accepts 15 contours, but the working limit below cuts them to 10 and
  // cuts a grain size of 100 to 0.01 m, so the range and the limit are separate rules.
  EXPECT_FALSE(material::out_of_range(15, cnn));
  material::limit_variables(korv_tables(), data);
  EXPECT_EQ(data.variables[material::v_kor_cnn], 10);
  EXPECT_EQ(data.variables[material::v_kor_gsz], 0.01);
  // Only indices 1..9 exist.
  EXPECT_EQ(material::variable_info(korv_tables(), 10).key, "");
  // Variable 2 is the grain size, and its unit is held blank-padded.
  EXPECT_EQ(material::variable_info(korv_tables(), 2).unit, "m         ");
}

TEST(KorvPhysics, RecrystallisationRelabelsHotModerateRates) {
  using physics::recrystallised;
  // At T/Tm 0.9 a rate of 1e-9 gives L = -9. That lies above -12 and below -2 - 50 * 0.1 = -7, so
  // high-temperature power law is relabelled as recrystallisation.
  EXPECT_EQ(recrystallised(physics::mech_power_law_ht, 0.9, 1e-9), physics::mech_recrystallisation);
  // L = -20 lies below -12.
  EXPECT_EQ(recrystallised(physics::mech_boundary_diffusion, 0.5, 1e-20),
            physics::mech_boundary_diffusion);
  // Too cold, and too fast for the temperature (L = -5 > -2 - 50 * 0.1).
  EXPECT_EQ(recrystallised(physics::mech_power_law_ht, 0.3, 1e-9), physics::mech_power_law_ht);
  EXPECT_EQ(recrystallised(physics::mech_power_law_ht, 0.9, 1e-5), physics::mech_power_law_ht);
}

// Copper as a full korv data set. Parameters 0..18 are in table order: IMC 11 (fcc), melting point
// 1356 K, modulus 42.1, and n-plc 4.8 at index 14. Variable 2, the grain size, is 1e-4 m.
MaterialDataSet copper() {
  MaterialDataSet data;
  // Both arrays are cleared so that every entry not written below is zero.
  data.parameters.fill(0);
  data.variables.fill(0);
  data.isomechanical_class = korv_fcc;
  const double values[] = {11,     1356,    0.54,  42.1,  8e-3,   5e-3,    0.1,
                           0.5,    2e-5,    197,   5e-15, 104,    1e-24,   117,
                           4.8,    60.6,    197,   2.56e-10, 1.18e-29};
  for (int i = 0; i < 19; ++i) data.parameters[i] = values[i];
  const double variables[] = {0, 10, 1e-4, 1e-6, 1e-2, 0, 1, 1e-7, 10, 10};
  // Variable index 0 stays zero; korv's variables are 1..9.
  for (int i = 1; i <= 9; ++i) data.variables[i] = variables[i];
  return data;
}

// Breakdown and phase change are given nonzero values so that the test shows the korv model
// ignores them.
TEST(KorvPhysics, TheModelSwitchesKorvelsRulesOff) {
  MaterialDataSet data = copper();
  data.parameters[material::p_brk_dn] = 1e-3;
  data.parameters[material::p_phs_ch] = 500;  // korv has no phase change
  physics::MapConstants map = physics::prepare_material(data, kKorvPhysics);
  // 25 is the fixed exponential number of a model without the cutoff; the cutoff stays 0 because
  // no steps are given up.
  EXPECT_EQ(map.exp_fix, 25);
  EXPECT_EQ(map.cutoff, 0);
  EXPECT_EQ(map.grain_size, 1e-4);  // metres as held
  // The linear modulus beyond the phase change and beyond 0.999/a.
  const double mu0 = 42.1 * (1 + 300 * 0.54 / 1356);
  // 0.5 lies above the phase change ratio 500 / 1356 = 0.369, yet the linear law still holds.
  EXPECT_DOUBLE_EQ(physics::shear_modulus_at(map, 0.5), mu0 * (1 - 0.54 * 0.5));
  // 1.9 lies beyond 0.999 / 0.54 = 1.85, where a limited modulus would be held at a thousandth of
  // mu0.
  EXPECT_DOUBLE_EQ(physics::shear_modulus_at(map, 1.9), mu0 * (1 - 0.54 * 1.9));
  // Constant drag, and a plain power law however high the stress.
  physics::TemperatureConstants column = physics::prepare_temperature(map, 0.6);
  // A lambda of -1 is a stress of 0.1 times the modulus.
  physics::RateResult r = physics::mechanism_rates(map, column, -1.0);
  EXPECT_EQ(r.rates[physics::mech_phonon_drag], 500000);
  EXPECT_EQ(r.rates[physics::mech_relativistic_drag], 700000);
  // With beta infinite the term divided by 1e3 to the power 4.8 is 1, so no breakdown factor
  // enters.
  EXPECT_NEAR(physics::power_law_term(1, 4.8, 1e-3, map.beta) / std::pow(1e3, 4.8), 1, 1e-12);
}

// Runs a function that ends the program and returns its exit code.
template <typename F>
int exit_code_of(F f) {
  // A function that ends the program throws ProgramExit, which carries its code.
  try {
    f();
  } catch (const platform::ProgramExit& end) {
    return end.code;
  }
  // -1 means f returned without ending the program, so a test that expects an exit code fails.
  return -1;
}

// Makes a unique directory with mkdtemp and makes it the current directory for as long as the
// object lives.
struct ScratchFolder {
  ScratchFolder() {
    char pattern[] = "/tmp/korv-test-XXXXXX";
    path = mkdtemp(pattern);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(path);
  }
  ~ScratchFolder() {
    // The old directory is restored before the scratch one is removed, so the process is never
    // left inside a deleted directory.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path, previous;
};

TEST(KorvCommandLine, WAskForThePrinterOrAFile) {
  // list.txt is opened by a relative name, so any trace of it would appear in this folder.
  ScratchFolder folder;
  platform::Console console;
  control::RunOptions options;
  // A bare /w asks for the printer; the name without a slash counts as the material name.
  parse_korv_command_line(console, {"copper", "/w"}, options);
  EXPECT_TRUE(options.print_listing);
  EXPECT_FALSE(options.file_listing);
  EXPECT_TRUE(options.name_given);

  // The same options object is reused: /w:list.txt switches the printer off and the file on, and
  // /c selects the CGA plot.
  parse_korv_command_line(console, {"/w:list.txt", "/c", "/l:E"}, options);
  EXPECT_FALSE(options.print_listing);
  EXPECT_TRUE(options.file_listing);
  EXPECT_EQ(options.listing_file_name, "list.txt");
  EXPECT_TRUE(options.cga_plot);
  // The file is tried beside its name; the trial leaves nothing behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

TEST(KorvCommandLine, HelpExitCodesAndLongNames) {
  platform::Console console;
  std::string out;
  // All console text collects in out, so each later find also searches the text of earlier runs.
  platform::StreamDisplay display(&out);
  console.set_display(&display);
  control::RunOptions options;
  // Both /h and /e print their text and end with code 1.
  EXPECT_EQ(exit_code_of([&] { parse_korv_command_line(console, {"/h"}, options); }), 1);
  EXPECT_NE(out.find("KORV   27th June 1988 "), std::string::npos);
  EXPECT_NE(out.find(" usage:  KORV   <path><dataname> <options>"), std::string::npos);
  EXPECT_EQ(exit_code_of([&] { parse_korv_command_line(console, {"/e"}, options); }), 1);
  EXPECT_NE(out.find("2       Ran but input data gives cause for concern"),
            std::string::npos);
  // A 31-character name is too long for the path; the run ends with code 7 and the message repeats
  // the name.
  EXPECT_EQ(exit_code_of([&] {
              parse_korv_command_line(console, {std::string(31, 'A')}, options);
            }),
            7);
  EXPECT_NE(out.find("Path string too long (>pathlength chars):" + std::string(31, 'A')),
            std::string::npos);
}

// A console whose text is kept in `out`, without keys.
struct StreamScreen {
  // The console is pointed at display, which writes into out.
  StreamScreen() { console.set_display(&display); }
  std::string out;
  platform::StreamDisplay display{&out};
  platform::Console console;
  platform::ScriptedKeyboard keys{""};
  platform::FixedClock clock;
  // Members are initialised in declaration order, so io comes last, after the console, keys and
  // clock it is built from.
  platform::Io io{console, keys, clock};
};

TEST(KorvDataCheck, AGrainSizeInMicrometresIsToldBeforeItIsLimited) {
  StreamScreen screen;

  MaterialDataSet data = copper();
  // Copper as built raises no concern, so the check returns false.
  EXPECT_FALSE(check_korv_data(screen.io, data, "COPPER", {}));

  data.variables[material::v_kor_gsz] = 100;  // written by korvel, in micrometres
  std::vector<std::string> listing;
  // The second member of the sink argument collects listing lines; the first is null here.
  EXPECT_TRUE(check_korv_data(screen.io, data, "COPPER", {nullptr, &listing}));
  // The check limits the grain size in place, to 0.01 m.
  EXPECT_EQ(data.variables[material::v_kor_gsz], 0.01);
  // The screen shows 100, the value before the limit was applied.
  EXPECT_NE(screen.out.find("       Grain size                  =         100  m         "),
            std::string::npos);
  ASSERT_FALSE(listing.empty());
  EXPECT_EQ(listing.front(), "       VARIABLE   2 OUTSIDE EXPECTED RANGE.");
}

TEST(KorvDataCheck, AGrainSizeLimitedOnLoadingIsToldAsRead) {
  // The edit pages limit the grain size when the material is loaded; the
  // check tells the value read as long as the data set holds that limit.
  const struct {
    const char* what;
    // The grain size held when the check runs.
    double in_memory;
    // The value read from the file, if a value above the limit was read.
    std::optional<double> read;
    bool told;
  } cases[] = {
      {"limited on loading", 0.01, 100, true},
      {"edited since", 1e-4, 100, false},
      {"nothing above the limit was read", 0.01, std::nullopt, false},
      {"not limited yet (a fast run)", 100, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh screen and a fresh copper, so output from one case cannot satisfy the
    // next.
    StreamScreen screen;
    MaterialDataSet data = copper();
    data.variables[material::v_kor_gsz] = c.in_memory;
    // The value is told when memory still holds the limit 0.01 and a read value exists, or when
    // the unlimited 100 is still in memory. An edited value or the lack of a read value suppresses
    // it.
    EXPECT_EQ(check_korv_data(screen.io, data, "COPPER", {}, c.read), c.told);
    EXPECT_EQ(screen.out.find("       Grain size                  =         100  m         ") != std::string::npos,
              c.told);
  }
}

TEST(KorvScreens, ANewExponentRescalesTheReferenceStressOnItsLine) {
  // Line 14 (n-plc) 4, finished, not saved.
  platform::Console console;
  platform::ScriptedKeyboard keys("Y14\r4\rYN");
  platform::FixedClock clock;
  KorvProgram program(platform::Io{console, keys, clock}, keys, {});
  program.options.material_name = "COPPER";
  program.material = copper();
  edit_korv_parameters(program);
  // The reference stress is rescaled by the old exponent over the new: 60.6 to the power 4.8 / 4 =
  // 1.2 is 137.71, the value shown on row 19.
  EXPECT_DOUBLE_EQ(program.material.parameters[material::p_srs_plc], std::pow(60.6, 4.8 / 4));
  EXPECT_EQ(program.material.parameters[material::p_n_plc], 4);
  // Parameter i on row i + 4; the value from column 49 of the window.
  auto text = [&](int column, int row, int width) { return console.row_text(row, column + 9, column + 8 + width); };
  // The low four bits of the attribute hold the foreground colour.
  auto colour = [&](int column, int row) { return console.cell(column + 9, row).attr & 0x0F; };
  EXPECT_EQ(text(1, 2, 18), " KORV        INPUT");
  EXPECT_EQ(text(49, 19, 10), " 137.71053");
  EXPECT_EQ(colour(50, 19), platform::light_grey);
  EXPECT_EQ(text(49, 18, 10), "         4");
  // On the edited row, column 4 shows white while the value at column 58 stays light grey.
  EXPECT_EQ(colour(4, 18), platform::white);
  EXPECT_EQ(colour(58, 18), platform::light_grey);
}

TEST(KorvListing, FramedBlocksAndTheTime) {
  MaterialDataSet data = copper();
  // The time is passed in, so the last line can be compared exactly.
  const std::vector<std::string> lines = korv_listing_lines(data, "COPPER", "14:27");
  const std::string frame = "      " + std::string(61, '=');
  ASSERT_EQ(lines.size(), 5u + 18 + 6 + 4 + 9 + 3);
  EXPECT_EQ(lines[0], frame);
  EXPECT_EQ(lines[1], "      KORV       INPUT  PARAMETERS for  COPPER");
  EXPECT_EQ(lines[4], "0   Isomechanical Class:fcc             ");
  EXPECT_EQ(lines[5], "          1  Melting Point               K          =        1356");
  EXPECT_EQ(lines[30], "      KORV       INPUT  VARIABLES for  COPPER");
  // The grain size is written in exponent form with two digits after the point.
  EXPECT_EQ(lines[34], "          2  Grain size                  m          =     1.0E-04");
  EXPECT_EQ(lines.back(), "Time 14:27");
  EXPECT_EQ(lines[lines.size() - 2], frame);
}

}  // namespace
}  // namespace older
