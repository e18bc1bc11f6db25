// The variable screen of COPPER read from the shipped data files.
#include <gtest/gtest.h>

#include "editing/edit_screens.h"
#include "editing/test_support.h"
#include "editing/variable_screen.h"

namespace editing {
namespace {

using namespace testing_support;

class VariableScreenTest : public ::testing::Test {
 protected:
  DataDirectory files;
  material::MaterialDataSet data = files.read("COPPER");
};

TEST_F(VariableScreenTest, ShowsTheFourteenVariables) {
  Session session("");
  show_variable_screen(session.context, data);
  EXPECT_EQ(session.row(2), " KORVEL      INPUT VARIABLES FOR   COPPER    5 Dec. 1991" +
                                std::string(5, ' '));
  EXPECT_EQ(session.row(5), "    1   Number of Program Steps                =        40   ");
  EXPECT_EQ(session.row(14), "   10   Lower limit, StrainRate axis 1/s       =   1.0E-09   ");
  EXPECT_EQ(session.row(18), "   14   Number temparature contours            =        10   ");
}

TEST_F(VariableScreenTest, NoAtOnceChangesNothing) {
  Session session(kPgDn + kUp + "n");
  edit_variables(session.context, data);
  EXPECT_EQ(files.read("COPPER").variables, data.variables);
  EXPECT_EQ(session.row(24, 16, 29), "EDIT  THE  DAT");
  EXPECT_TRUE(session.keys_used_up());
}

TEST_F(VariableScreenTest, ZeroTakesTheDefaultAndLimitsComeBeforeEachPass) {
  data.parameters[1] = 1200;
  // One line per pass: KorStN 500, KorTn1 0, KorGsz 0.00001; then no save.
  Session session("y1\r500\rn12\r0\rn2\r0.00001\ryn");
  edit_variables(session.context, data);
  EXPECT_EQ(data.variables[1], 299);      // limited at the start of pass 2
  EXPECT_EQ(data.variables[12], 1200);    // the current T-melt
  EXPECT_EQ(data.variables[2], 0.00001);  // entered in the last pass: not limited
  // The screen shows what is stored.
  EXPECT_EQ(session.row(5, 49, 58), "       299");
  EXPECT_EQ(session.row(16, 49, 58), "      1200");
  EXPECT_EQ(session.foreground(1, 16), platform::white);
  EXPECT_EQ(session.foreground(50, 16), platform::light_grey);
  EXPECT_EQ(session.context.last_key, 'n');
  EXPECT_TRUE(files.files_unchanged());
  EXPECT_TRUE(session.keys_used_up());
}

TEST_F(VariableScreenTest, SavingWritesTheVariablesThatDifferFromTheirDefaults) {
  Session session("y9\r12\ryy");
  edit_variables(session.context, data);
  EXPECT_EQ(read_file_bytes("matlpars.BAK"), files.parameters);
  EXPECT_EQ(read_file_bytes("matlpars.dat"),
            files.parameters + "COPPER    KorCnN  1.20000000000000E+0001\n");
  EXPECT_EQ(files.read("COPPER").variables, data.variables);
}

}  // namespace
}  // namespace editing
