/*
 * Tests the range check of a material's data. It covers the bare out_of_range test on one range,
 * and find_values_out_of_range on the copper data set, which reports parameters before variables
 * and writes limited variables back into the set. It also covers the two front ends that present
 * the findings: one on a scripted console, the other to a printer and appended to a listing file.
 * The ScreenCheck fixture joins a scripted keyboard, a console and a fixed clock into one Io, runs
 * the screen check and then reads one more key, which shows how many keys the check used.
 */
#include "material/data_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "material/test_support.h"

namespace material {
namespace {

using testing_support::copper;

// Pads to 61 characters, the span of columns 10 through 70 that row_text returns, so expected rows
// can be written without their trailing blanks.
std::string padded(std::string text) {
  text.resize(61, ' ');
  return text;
}

TEST(OutOfRange, TheEndsAreInsideAndANonNumberIsNot) {
  const ExpectedRange range{1, 5, 10};
  struct Case {
    double value;
    bool outside;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // nextafter(1.0, 0.0) is the largest double below 1, and nextafter(10.0, 11.0) the smallest
  // above 10, so the ends are tested to the last bit.
  for (const Case& c : {Case{1, false}, Case{10, false}, Case{std::nextafter(1.0, 0.0), true},
                        Case{std::nextafter(10.0, 11.0), true}, Case{nan, true}, Case{inf, true},
                        Case{-inf, true}})
    EXPECT_EQ(out_of_range(c.value, range), c.outside) << c.value;
}

TEST(FindValuesOutOfRange, ParametersThenLimitedVariables) {
  MaterialDataSet data = copper();
  EXPECT_TRUE(find_values_out_of_range(data).empty());

  data.parameters[p_imc] = 0;  // the class chooser's number for class 9
  data.parameters[p_lat_erg] = 0.5;
  data.variables[v_kor_stn] = 5;          // survives the limits, below 10
  data.variables[v_kor_cnn] = 500;        // limited to 20, the high end
  data.variables[v_kor_sy_low] = 0.02;    // limited to 0.9 * KorSy+ = 0.009
  // Only three are reported: both parameters in index order, then KorStn. KorCnn and KorSy- are
  // pulled to their limits without a report.
  const std::vector<OutOfRange> found = find_values_out_of_range(data);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_TRUE(found[0].parameter);
  EXPECT_EQ(found[0].index, p_imc);
  EXPECT_EQ(found[1].index, p_lat_erg);
  EXPECT_EQ(found[1].range.low, 0.001);
  EXPECT_EQ(found[1].range.high, 0.2);
  EXPECT_FALSE(found[2].parameter);
  EXPECT_EQ(found[2].index, v_kor_stn);
  EXPECT_EQ(data.variables[v_kor_cnn], 20);  // the data set keeps the limited values
  EXPECT_DOUBLE_EQ(data.variables[v_kor_sy_low], 0.009);
}

TEST(FindValuesOutOfRange, AskingForTheRangeOfBdyD0SetsAMissingOmega) {
  MaterialDataSet data = copper();
  data.parameters[p_omega] = 0;
  // Nothing is reported, yet the zeroed Omega holds 1.8e-29 afterwards, so the call both fills it
  // in and treats it as in range.
  EXPECT_TRUE(find_values_out_of_range(data).empty());
  EXPECT_EQ(data.parameters[p_omega], 1.8e-29);
}

class ScreenCheck : public ::testing::Test {
 protected:
  void run(const std::string& keys, bool fast_run) {
    platform::ScriptedKeyboard keyboard(keys);
    platform::Io io{console, keyboard, clock};
    warned = check_input_data_on_screen(io, "KORVEL", data, "COPPER", fast_run);
    // The key left unread after the check shows how many the check consumed.
    next_key = keyboard.read_key();
  }

  platform::Console console;
  platform::FixedClock clock;
  MaterialDataSet data = copper();
  bool warned = false;
  int next_key = 0;
};

TEST_F(ScreenCheck, EachMessageWaitsForAKey) {
  data.parameters[p_lat_erg] = 0.5;
  data.variables[v_kor_stn] = 5;
  // The literals join into "abc": one key for each of the two messages, with 'c' left over.
  run("ab" "c", false);
  EXPECT_TRUE(warned);
  EXPECT_EQ(next_key, 'c');

  EXPECT_EQ(console.row_text(2, 10, 70),
            padded(" KORVEL     CHECK  ON  INPUT DATA  FOR   COPPER"));
  // Column 51 is 10 + 41, the offset of COPPER within the title, so only the material's name is
  // drawn in white.
  EXPECT_EQ(console.cell(51, 2).attr, platform::white);  // the name
  EXPECT_EQ(console.row_text(24, 10, 70),
            "                PRESS SPACE BAR TO CONTINUE                  ");
  const std::vector<std::string> expected = {
      "    Lattice  Glide Actv. Energy   outside expected range",
      "       Lattice  Glide Actv. Energy =         0.5  (mu.b^3)",
      "       Anticipated  Range          =   1.0E-03  (mu.b^3)",
      "                                 to        0.2  (mu.b^3)",
      "",
      "   Number of Program Steps       outside expected range",
      "       Number of Program Steps     =           5",
      "       Anticipated  Range          =          10",
      "                                 to        299",
      "",
      "     ------------  DATA  CHECK  COMPLETE  ------------",
  };
  // The messages start on row 5, one row for each entry, blank separators included.
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(console.row_text(5 + static_cast<int>(i), 10, 70), padded(expected[i])) << "row " << 5 + i;
  // Row 15 is 5 + 10, the completion line; column 15 is its first dash.
  EXPECT_EQ(console.cell(15, 15).attr, platform::yellow);
  EXPECT_EQ(console.window_rect().top, 1);
  EXPECT_EQ(console.window_rect().bottom, 25);
}

TEST_F(ScreenCheck, AFastRunDoesNotWaitAndVariablesDoNotWarn) {
  data.variables[v_kor_stn] = 5;
  run("x", true);
  // Only a variable is out of range, so the check reports no warning, though the message is still
  // drawn.
  EXPECT_FALSE(warned);
  EXPECT_EQ(next_key, 'x');
  EXPECT_EQ(console.row_text(6, 10, 70), padded("       Number of Program Steps     =           5"));
}

TEST(ReportCheck, EachMessageOnceToThePrinterAndOnceAppendedToTheFile) {
  testing_support::ScratchDirectory dir;
  testing_support::write_file("listing.txt", "the listing\n");
  MaterialDataSet data = copper();
  data.variables[v_kor_stn] = 5;
  platform::CapturePrinter printer;
  EXPECT_FALSE(check_input_data_in_report(data, {&printer, "listing.txt"}));
  const std::string message =
      "       VARIABLE   1 OUTSIDE EXPECTED RANGE.\n"
      "       Number of Program Steps     =           5            \n"
      "       Anticipated  Range          =          10 to        299            \n"
      "\n";
  EXPECT_EQ(testing_support::read_file_bytes("listing.txt"), "the listing\n" + message);
  std::string printed = message;
  // Puts a CR before each LF, then steps 2 past the CR and LF, so the printer sees CR LF endings
  // while the file keeps bare LF.
  for (size_t at = 0; (at = printed.find('\n', at)) != std::string::npos; at += 2) printed.insert(at, "\r");
  EXPECT_EQ(printer.bytes, printed);

  data.parameters[p_imc] = 0;
  // A parameter out of range gives true even with no printer and no file name.
  EXPECT_TRUE(check_input_data_in_report(data, {nullptr, ""}));
}

}  // namespace
}  // namespace material
