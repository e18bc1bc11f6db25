// The entry screens of a new material, saved into copies of the shipped
// data files.
#include <gtest/gtest.h>

#include <cmath>

#include "editing/edit_screens.h"
#include "editing/test_support.h"

namespace editing {
namespace {

using namespace testing_support;

// Each test starts from copies of the data files and a data set still holding COPPER, the material
// read before.
class NewEntryTest : public ::testing::Test {
 protected:
  DataDirectory files;
  // What is left in memory from the material read before.
  material::MaterialDataSet data = files.read("COPPER");
};

TEST_F(NewEntryTest, ZerosGiveTheDefaultsOfTheClassSeeingEarlierEntries) {
  const double t = 8.314408694 * 1.5;  // R Tm in kJ/mol for Tm = 1500
  // 18 R Tm: 18 × 12.4716 ≈ 224.49, as checked below.
  const double vol_erg = 18 * t;
  // All parameters after class 21 and all zeros. Several are multiples of Tm = 1500 or of vol_erg,
  // so each default sees the values entered before it; parameter 10 takes the cube root of the
  // class's own Omega default 1.8e-29 because forget_parameters cleared COPPER's.
  const double expected[material::kParameterCount] = {
      0,     1500,  0.5,     50,      0.008,   0.001,   0.1,    0.5,
      1e-4,  vol_erg, std::cbrt(1.8e-29) * 1e-4, 0.6 * vol_erg, 1e-23, 0.6 * vol_erg, 3, 25,
      vol_erg, 3.5e-10, 1.8e-29, 6e-10, 2e-8, 1e-3, 0.3, 1500};
  // COPPER's Omega (1.18e-29) must not reach the default of BdyD0.
  Session session("\r" + repeat("0\r", 23) + "n", "NEWMAT");
  // Keys: RETURN keeps the starting class, 23 zeros take every default, and n declines the save.
  enter_new_parameters(session.context, data);
  // RETURN alone leaves class 21, whose IMC number 0 is the first expected value.
  EXPECT_EQ(data.isomechanical_class, 21);
  for (int i = 0; i < material::kParameterCount; ++i)
    EXPECT_NEAR(data.parameters[i], expected[i], std::fabs(expected[i]) * 1e-12) << i;
  EXPECT_NEAR(vol_erg, 224.49, 0.005);
  // Declining the save leaves both files as they were.
  EXPECT_TRUE(files.files_unchanged());
  EXPECT_TRUE(session.keys_used_up());
}

TEST_F(NewEntryTest, ClassChosenFirstGivesItsDefaults) {
  // Three TABs give class 3; then 0 takes Tm's default 370, 2 is typed, the next 0 takes 370/309
  // from that Tm, and twenty ones fill parameters 4..23.
  Session session("\t\t\t\r0\r2\r0\r" + repeat("1\r", 20) + "n", "NEWMAT");
  enter_new_parameters(session.context, data);
  EXPECT_EQ(data.isomechanical_class, 3);
  EXPECT_EQ(data.parameters[0], 13);
  EXPECT_EQ(data.parameters[1], 370);
  EXPECT_EQ(data.parameters[2], 2);
  EXPECT_DOUBLE_EQ(data.parameters[3], 370.0 / 309);
}

TEST_F(NewEntryTest, ScreensShowTheEntryLinesAndTheValuesEntered) {
  // Stop while typing parameter 2 to see the input bar.
  Session first("\t\r1400\r" + std::string("0.5"), "NEWMAT");
  // The keys run out while 0.5 is being typed, so the screen is seen with the bar mid-entry.
  EXPECT_EQ(exit_code_of([&] { enter_new_parameters(first.context, data); }), 0);
  EXPECT_EQ(first.row(2), padded(" KORVEL    Creating a new file for   NEWMAT  5 Dec. 1991"));
  EXPECT_EQ(first.row(5), padded("    0   Isomechanical Class:              fcc"));
  EXPECT_EQ(first.row(6), padded("    1   Melting Point               K               1400"));
  EXPECT_EQ(first.foreground(55, 6), platform::white);
  EXPECT_EQ(first.background(55, 6), platform::black);
  EXPECT_EQ(first.row(7), padded("    2   T-dependence of Modulus               0.5"));
  // A white background shows as light grey.
  EXPECT_EQ(first.background(47, 7), platform::light_grey);
  EXPECT_EQ(first.background(58, 7), platform::light_grey);
  EXPECT_EQ(first.background(59, 7), platform::black);
  EXPECT_EQ(first.foreground(47, 7), platform::red);
  EXPECT_EQ(first.row(8), padded("    3   Shear Modulus @ 300 K       GPa       ...."));
  EXPECT_EQ(first.row(24), padded("                     ENTER  PARAMETERS "));
  EXPECT_TRUE(files.files_unchanged());

  // The second part stands on rows 5..11.
  Session second("\r" + repeat("0\r", 16) + "1E-9\r", "NEWMAT");
  EXPECT_EQ(exit_code_of([&] { enter_new_parameters(second.context, data); }), 0);
  // 1E-9 entered for parameter 17 is shown in exponent form; the line of 18 shows no dots because
  // its bar was drawn over them.
  EXPECT_EQ(second.row(5), padded("   17   Burgers vector              m            1.0E-09"));
  EXPECT_EQ(second.row(6), padded("   18   Atomic Volume               m^3"));  // the bar
  EXPECT_EQ(second.row(7).substr(0, 50), "   19   Phonon Drag Coefficient               ....");
  EXPECT_EQ(second.row(11).substr(0, 50), "   23   Phase Change Temperature    K         ....");
  EXPECT_EQ(second.row(12), padded(""));
}

TEST_F(NewEntryTest, SavedParametersReadBackAsEntered) {
  Session session("\t\r" + repeat("0\r", 22) + "7\ry", "NEWMAT");
  enter_new_parameters(session.context, data);
  // Saving keeps the old parameter file as matlpars.BAK and appends 24 lines for the new material,
  // one per parameter, IMC first.
  EXPECT_EQ(read_file_bytes("matlpars.BAK"), files.parameters);
  const std::string saved = read_file_bytes("matlpars.dat");
  ASSERT_EQ(saved.substr(0, files.parameters.size()), files.parameters);
  const std::string added = saved.substr(files.parameters.size());
  EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 24);
  // Each line is 41 characters: the name padded to 10, the key padded to 8, the value in 22 and a
  // newline.
  EXPECT_EQ(added.substr(0, 82),
            "NEWMAT    IMC     1.10000000000000E+0001\n"
            "NEWMAT    T-melt  1.50000000000000E+0003\n");
  // The 7 typed last lands in PhsCh, parameter 23.
  EXPECT_NE(added.find("NEWMAT    PhsCh   7.00000000000000E+0000\n"), std::string::npos);
  const material::MaterialDataSet read = files.read("NEWMAT");
  for (int i = 0; i < material::kParameterCount; ++i)
    EXPECT_NEAR(read.parameters[i], data.parameters[i], std::fabs(data.parameters[i]) * 1e-14) << i;
}

TEST_F(NewEntryTest, VariablesTakeDefaultsAndWorkingLimits) {
  data.parameters[1] = 1200;
  // 500 steps is cut to 299 by the limits, and the 0.5 typed for variable 3 is cut to 0.009, 0.9
  // of the 0.01 typed next; variable 12 takes T-melt, 1200.
  Session session("500\r0\r0.5\r0.01\r" + repeat("0\r", 10) + "n", "NEWMAT");
  enter_new_variables(session.context, data);
  EXPECT_EQ(session.row(2), padded(" KORVEL    Creating a new file for   NEWMAT  5 Dec. 1991"));
  EXPECT_EQ(data.variables[1], 299);
  EXPECT_EQ(data.variables[2], 100);
  EXPECT_DOUBLE_EQ(data.variables[3], 0.009);  // not above 0.9 KorSy+
  EXPECT_EQ(data.variables[12], 1200);  // T-melt
  EXPECT_EQ(data.variables[14], 10);
  EXPECT_EQ(session.row(5), padded("    1   Number of Program Steps                      299"));
  // The limited value is redrawn in columns 47..56.
  EXPECT_EQ(session.row(7).substr(46, 10), "     0.009");
  EXPECT_EQ(session.row(24), padded("                 SAVE  THE  DATA ?    (Y/N) "));
  EXPECT_TRUE(files.files_unchanged());

  // All defaults: saving writes no variable line.
  Session defaults(repeat("0\r", 14) + "y", "NEWMAT");
  enter_new_variables(defaults.context, data);
  EXPECT_EQ(data.variables[1], 40);
  // The backup is still made, and equals the original, though nothing is added.
  EXPECT_EQ(read_file_bytes("matlpars.dat"), files.parameters);
  EXPECT_EQ(read_file_bytes("matlpars.BAK"), files.parameters);
}

TEST_F(NewEntryTest, ReferencesStartBlank) {
  // Hello is typed, then kAltW, and n answers the save prompt.
  Session declined("Hello" + kAltW + "n", "NEWMAT");
  enter_new_references(declined.context, data);
  EXPECT_EQ(declined.row(2), padded(" KORVEL Creating a new reference for NEWMAT  5 Dec. 1991"));
  EXPECT_EQ(declined.row(4), padded("Hello"));
  // The text starts at cell 1 in rows of 61: the first row holds Hello padded, the other 18 rows
  // are blank.
  EXPECT_EQ(std::string(data.reference.cells.begin() + 1, data.reference.cells.begin() + 62),
            padded("Hello"));
  EXPECT_EQ(std::string(data.reference.cells.begin() + 62, data.reference.cells.end()),
            std::string(18 * 61, ' '));
  EXPECT_TRUE(files.files_unchanged());

  Session saved(kAltW + "y", "NEWMAT");
  enter_new_references(saved.context, data);
  EXPECT_EQ(data.reference.last_row, 0);
  // data.reference was cleared again, so the new entry framed by kEsc lines holds the name and a
  // single blank 61-column row.
  EXPECT_EQ(read_file_bytes("matlrefs.dat"),
            files.references + kEsc + "NEWMAT\n" + std::string(61, ' ') + "\n" + kEsc + "\n");
}

}  // namespace
}  // namespace editing
