// The parameter pages of COPPER read from the shipped data files.
#include <gtest/gtest.h>

#include <filesystem>

#include "editing/edit_screens.h"
#include "editing/parameter_pages.h"
#include "editing/test_support.h"
#include "material/data_files.h"

namespace editing {
namespace {

using namespace testing_support;

// Each test gets a fresh data directory and COPPER's data read from it; files_unchanged compares
// against that directory.
class ParameterPagesTest : public ::testing::Test {
 protected:
  DataDirectory files;
  // Declared after files, so it is initialised after the directory it reads from exists.
  material::MaterialDataSet data = files.read("COPPER");
};

TEST_F(ParameterPagesTest, PagesShowTheDataLinesAndPageWithTheCursorKeys) {
  Session session(kPgDn + "y" + kUp + "n");  // Y: no edit yet; Up: back to page 0
  // Show page 1 and stop there to look at it.
  show_parameter_page(session.context, data, 1);
  EXPECT_EQ(session.row(2), " KORVEL      INPUT PARAMETERS FOR   COPPER   5 Dec. 1991" +
                                std::string(5, ' '));
  // Parameter 17 lands on row 5, because parameter_row gives 17 - 12.
  EXPECT_EQ(session.row(5), "   17   Burgers vector              m          =  2.56E-10   ");
  EXPECT_EQ(session.row(11), "   23   Phase Change Temperature    K          =      1356   ");
  EXPECT_EQ(session.row(12), std::string(61, ' '));
  EXPECT_EQ(session.row(23, 48, 60), "PgUp for more");
  EXPECT_EQ(session.background(48, 23), platform::blue);

  show_parameter_page(session.context, data, 0);
  EXPECT_EQ(session.row(5), "    0   Isomechanical Class:              fcc                ");
  EXPECT_EQ(session.row(6), "    1   Melting Point               K          =      1356   ");
  EXPECT_EQ(session.row(20), "   15   Reference stress, P-L creep MPa        = 60.633285   ");
  EXPECT_EQ(session.row(21), "   16   Activ. energy for P-L creep kJ/mol     =       197   ");
  EXPECT_EQ(session.row(23, 48, 60), "PgDn for more");
  EXPECT_EQ(session.foreground(1, 6), platform::yellow);
}

TEST_F(ParameterPagesTest, PagingKeysOnlyTurnTowardsTheOtherPage) {
  struct Case {
    std::string keys;
    std::string marker;  // of the page shown at the end
  };
  // Every script ends with n, so edit_parameters returns without a save question and the marker
  // shows the last page drawn.
  const Case cases[] = {
      {"n", "PgDn"},
      {kPgDn + "n", "PgUp"},
      {kDown + "n", "PgUp"},
      {"M" + kPgUp + "n", "PgDn"},
      {kPgDn + kPgDn + kRight + "n", "PgUp"},  // already on page 1
      {kUp + kLeft + "n", "PgDn"},            // already on page 0
      {kRight + "K" + "I" + "Q" + "n", "PgUp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session session(c.keys);
    edit_parameters(session.context, data);
    EXPECT_EQ(session.row(23, 48, 51), c.marker);
    // Nothing was edited: no save prompt was shown or answered.
    EXPECT_EQ(session.row(24, 16, 29), "EDIT  THE  DAT");
    EXPECT_TRUE(session.keys_used_up());
  }
  EXPECT_TRUE(files.files_unchanged());
}

TEST_F(ParameterPagesTest, EditingALineShowsItsPageAndRow) {
  struct Case {
    std::string before;  // keys before the Y
    int index;
    std::string value;   // typed
    double stored;
    std::string marker;  // of the page the line is on
    int row;
    std::string shown;   // the value on the line
  };
  const Case cases[] = {
      {kPgDn, 3, "42.5", 42.5, "PgDn", 8, "      42.5"},
      {"", 20, "3E-8", 3e-8, "PgUp", 8, "   3.0E-08"},
      {kPgDn, 23, "1000", 1000, "PgUp", 11, "      1000"},
      {"", 16, "-7", -7, "PgDn", 21, "        -7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    material::MaterialDataSet edited = data;
    // Keys: Y, the line number, Enter, the value, Enter, N to leave, then N to decline the save.
    Session session(c.before + "y" + std::to_string(c.index) + "\r" + c.value + "\rnn");
    edit_parameters(session.context, edited);
    EXPECT_EQ(edited.parameters[c.index], c.stored);
    EXPECT_EQ(session.row(23, 48, 51), c.marker);
    EXPECT_EQ(session.row(c.row, 49, 58), c.shown);
    // Once edited, the line's label shows white and its value light grey, unlike the yellow of a
    // freshly drawn page.
    EXPECT_EQ(session.foreground(5, c.row), platform::white);
    EXPECT_EQ(session.foreground(50, c.row), platform::light_grey);
    // The other parameters are untouched, Srsplc included.
    for (int i = 0; i < material::kParameterCount; ++i) {
      if (i != c.index) {
        EXPECT_EQ(edited.parameters[i], data.parameters[i]) << i;
      }
    }
    EXPECT_TRUE(session.keys_used_up());
  }
}

TEST_F(ParameterPagesTest, TheLinePromptsLabelTheValueBeingTyped) {
  // Stop in the middle of typing the value to see the message row.
  Session session("y9\r123");
  EXPECT_EQ(exit_code_of([&] { edit_parameters(session.context, data); }), 0);
  EXPECT_EQ(session.row(24), "    9  Activ. energy, Vol. Diff.   kJ/mol      =  123        ");
  EXPECT_EQ(session.foreground(51, 24), platform::red);
  EXPECT_EQ(session.foreground(5, 24), platform::yellow);
  // The line being edited is light grey.
  EXPECT_EQ(session.foreground(5, 14), platform::light_grey);
  // Control-C while typing ended the program without storing anything.
  EXPECT_EQ(data.parameters[9], 197);
  EXPECT_TRUE(files.files_unchanged());

  Session line_number("y2");
  EXPECT_EQ(exit_code_of([&] { edit_parameters(line_number.context, data); }), 0);
  // The digit typed so far follows the line-number prompt.
  EXPECT_EQ(line_number.row(24, 1, 48), "              LINE  NUMBER  FOR  EDITING  ....2 ");
}

TEST_F(ParameterPagesTest, ZeroTakesTheDefaultSeeingTheValuesBeforeIt) {
  data.isomechanical_class = 3;  // bcc_alkali
  // Line numbers out of range are refused before 1 is taken.
  Session session("y24\r-1\r1\r0\ry3\r0\ry23\r0\rnn");
  edit_parameters(session.context, data);
  EXPECT_EQ(data.parameters[1], 370);
  EXPECT_DOUBLE_EQ(data.parameters[3], 370.0 / 309);
  EXPECT_EQ(data.parameters[23], 370);
  EXPECT_EQ(session.row(11, 49, 58), "       370");
}

TEST_F(ParameterPagesTest, ChangingTheExponentRescalesTheReferenceStress) {
  data.parameters[14] = 5;
  data.parameters[15] = 100;
  Session session(kPgDn + "y14\r4\rnn");
  edit_parameters(session.context, data);
  EXPECT_EQ(data.parameters[14], 4);
  EXPECT_NEAR(data.parameters[15], 316.23, 0.005);
  EXPECT_EQ(session.row(20, 49, 58), " 316.22777");
  EXPECT_EQ(session.row(19, 49, 58), "         4");
}

TEST_F(ParameterPagesTest, LineZeroChoosesTheClass) {
  Session session(kPgDn + "y0\r\t\rnn");
  edit_parameters(session.context, data);
  EXPECT_EQ(data.isomechanical_class, 2);
  EXPECT_EQ(data.parameters[0], 12);
  EXPECT_EQ(session.row(5, 43, 58), "hcp             ");
  EXPECT_EQ(session.row(23, 48, 51), "PgDn");
}

TEST_F(ParameterPagesTest, DecliningTheSaveLeavesTheFilesAlone) {
  Session session("y1\r1400\rnn");
  edit_parameters(session.context, data);
  EXPECT_EQ(data.parameters[1], 1400);
  EXPECT_EQ(session.context.last_key, 'n');
  EXPECT_EQ(session.row(24), padded("                 SAVE  THE  DATA ?    (Y/N) "));
  EXPECT_TRUE(files.files_unchanged());
  // The high nibble of the attribute is the background.
  EXPECT_EQ(session.console.text_attr() >> 4, platform::black);
  EXPECT_EQ(session.console.wherex(), 1);
  EXPECT_EQ(session.console.wherey(), 2);
}

TEST_F(ParameterPagesTest, SavingRewritesTheMaterialsLines) {
  // The final y answers the save question.
  Session session("y1\r1400\rny");
  edit_parameters(session.context, data);
  // The old parameter file is kept as a backup, and the reference file is left as it was.
  EXPECT_EQ(read_file_bytes("matlpars.BAK"), files.parameters);
  EXPECT_EQ(files.read("COPPER").parameters, data.parameters);
  const std::string saved = read_file_bytes("matlpars.dat");
  // The new melting point is written in exponent form, and COPPER's old T-melt line is gone.
  EXPECT_NE(saved.find("COPPER    T-melt  1.40000000000000E+0003\n"), std::string::npos);
  EXPECT_EQ(saved.find("COPPER    T-melt  1.35600000000000E+0003"), std::string::npos);
  EXPECT_EQ(read_file_bytes("matlrefs.dat"), files.references);
}

}  // namespace
}  // namespace editing
