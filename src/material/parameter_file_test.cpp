#include "material/parameter_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "material/file_lines.h"
#include "material/ranges.h"

namespace material {
namespace {

TEST(ValueField, FifteenCorrectlyRoundedDigitsAndFourExponentDigits) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1356, " 1.35600000000000E+0003"},
      {1.8e-29, " 1.80000000000000E-0029"},
      {-32768, "-3.27680000000000E+0004"},
      {0, " 0.00000000000000E+0000"},
      {0.1 + 0.2, " 3.00000000000000E-0001"},  // 0.30000000000000004
      {2.0 / 3.0, " 6.66666666666667E-0001"},  // rounded up, not cut
      {1 - 1e-16, " 1.00000000000000E+0000"},  // rounding carries into the exponent
      {std::numeric_limits<double>::max(), " 1.79769313486232E+0308"},
      {std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-0324"},
  };
  for (const Case& c : cases) EXPECT_EQ(value_field(c.value), c.text) << c.value;
}

TEST(ParameterFileLine, FixedColumnsAndLongNamesShiftTheRest) {
  EXPECT_EQ(parameter_file_line("COPPER", "T-melt", 1356), "COPPER    T-melt  1.35600000000000E+0003");
  EXPECT_EQ(parameter_file_line("ALUMINIUM", "KorR-", 1e-9),
            "ALUMINIUM KorR-   1.00000000000000E-0009");
  EXPECT_EQ(parameter_file_line("STAINLESS-STEEL", "IMC", 11),
            "STAINLESS-STEEL IMC     1.10000000000000E+0001");
}

TEST(FileLines, EveryByteBelongsToExactlyOneLine) {
  const std::string bytes = std::string("unix\ndos\r\nmac\rnul") + '\0' + "x\n\n\r\r\nlast";
  const std::vector<FileLine> lines = split_lines(bytes);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[1].text, "dos");
  EXPECT_EQ(lines[1].ending, "\r\n");
  EXPECT_EQ(lines[2].ending, "\r");
  EXPECT_EQ(lines[3].text, std::string("nul") + '\0' + "x");
  EXPECT_EQ(lines[5].ending, "\r");   // a CR, then a CRLF: two lines
  EXPECT_EQ(lines[6].ending, "\r\n");
  EXPECT_EQ(lines[7].ending, "");
  std::string joined;
  for (const FileLine& line : lines) append_copy(joined, line);
  EXPECT_EQ(joined, bytes);
}

TEST(FileLines, ALengthLimitNeverLeavesHalfAWord) {
  EXPECT_EQ(cut_at_word("COPPER T-melt 1356", 18), "COPPER T-melt 1356");
  EXPECT_EQ(cut_at_word("COPPER T-melt 1356", 16), "COPPER T-melt ");
  EXPECT_EQ(cut_at_word("COPPER T-melt 1356 ", 18), "COPPER T-melt 1356");
  EXPECT_EQ(cut_at_word("COPPER T-melt 1356", 14), "COPPER T-melt ");
  EXPECT_EQ(cut_at_word("ABCDEFGHIJ", 4), "");

  // The value word straddles column 255 of a long line: it is not read as
  // the few digits that fit.
  const std::string line = "COPPER T-melt" + std::string(240, ' ') + "13560";
  EXPECT_EQ(line_as_read({line, "\n"}), "COPPER T-melt" + std::string(240, ' '));
}

// One material's lines in a file that holds every kind of line a user's
// file may hold.
class ReplaceMaterialLines : public ::testing::Test {
 protected:
  const std::string long_line = "SILVER    T-melt  1234 " + std::string(300, 'y');
  const std::string with_nul = std::string("NICKEL    T-melt  17") + '\0' + "26";
  const std::vector<std::pair<std::string, bool>> input = {
      // line, and whether a parameter save replaces it
      {"COPPER    T-melt  1.35600000000000E+0003\n", true},
      {"ALUMINIUM T-melt  9.33000000000000E+0002\r\n", false},
      {"COPPER\tShrMod\t42.1\tnote\r\n", true},
      {"copper    IMC     11\n", true},  // its name in upper case is COPPER
      {"COPPER    KorStN  50\n", false},
      {"COPPER    Colour  red\n", false},
      {"COPPER    T-dep\n", true},
      {"COPPER\n", false},
      {"\n", false},
      {"COPPERS   T-melt  1\n", false},
      {with_nul + "\n", false},
      {long_line + "\n", false},
      {"\x1b\x01 junk\rLEAD      T-melt  601", false},  // CR line end, then no line end
  };

  std::string file() const {
    std::string bytes;
    for (const auto& [line, replaced] : input) bytes += line;
    return bytes;
  }
  std::string kept() const {
    std::string bytes;
    for (const auto& [line, replaced] : input)
      if (!replaced) bytes += line;
    return bytes;
  }
};

TEST_F(ReplaceMaterialLines, KeepsEveryOtherLineByteForByteAndAppendsTheNewOnes) {
  const std::string out = replace_material_lines(split_lines(file()), "COPPER", KeyTable::parameters,
                                                 {"NEW ONE", "NEW TWO"});
  // The last line had no line end; it gets one so that the new lines do not
  // run into it.
  EXPECT_EQ(out, kept() + "\nNEW ONE\nNEW TWO\n");
}

TEST_F(ReplaceMaterialLines, VariableSaveLeavesParameterLines) {
  const std::string out =
      replace_material_lines(split_lines(file()), "COPPER", KeyTable::variables, {});
  std::string expected = file();
  expected.erase(expected.find("COPPER    KorStN  50\n"), 21);
  // Nothing appended: the last line stays without its line end.
  EXPECT_EQ(out, expected);
}

TEST_F(ReplaceMaterialLines, ALeftOutLineJoinsNoLinesAroundIt) {
  // A CR line end, the line left out, then an empty line ending in LF.
  const std::vector<FileLine> lines = split_lines("LEAD T-melt 601\rCOPPER T-melt 1\n\nLEAD IMC 1\n");
  const std::vector<FileLine> out =
      split_lines(replace_material_lines(lines, "COPPER", KeyTable::parameters, {}));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].text, "LEAD T-melt 601");
  EXPECT_EQ(out[1].text, "");
  EXPECT_EQ(out[2].text, "LEAD IMC 1");
}

TEST(SavedLines, SavingTwiceLeavesTheSameLines) {
  MaterialDataSet data;
  for (int i = 0; i < kParameterCount; ++i) data.parameters[i] = i + 0.5;
  const std::string once = replace_material_lines(
      split_lines("COPPER T-melt 1\nLEAD T-melt 2\nCOPPER IMC 3\n"), "COPPER", KeyTable::parameters,
      parameter_lines(data, "COPPER"));
  const std::string twice = replace_material_lines(split_lines(once), "COPPER", KeyTable::parameters,
                                                   parameter_lines(data, "COPPER"));
  EXPECT_EQ(twice, once);
  EXPECT_EQ(once.substr(0, 14), "LEAD T-melt 2\n");
  EXPECT_EQ(split_lines(once).size(), 25u);
}

TEST(SavedLines, OnlyVariablesThatDifferFromTheirDefaults) {
  MaterialDataSet data;
  data.parameters[p_t_melt] = 1356;
  for (int i = 1; i <= kVariableCount; ++i) data.variables[i] = variable_range(data, i).default_value;
  EXPECT_TRUE(variable_lines(data, "COPPER").empty());

  data.variables[v_kor_stn] = 60;
  data.variables[v_kor_tn1] = 1000;  // its default is T-melt
  EXPECT_EQ(variable_lines(data, "COPPER"),
            (std::vector<std::string>{"COPPER    KorStN  6.00000000000000E+0001",
                                      "COPPER    KorTn1  1.00000000000000E+0003"}));
}

TEST(SavedLines, AVariableSaveNeverLeavesAMaterialWithoutLines) {
  MaterialDataSet data;
  data.parameters[p_t_melt] = 1356;
  for (int i = 1; i <= kVariableCount; ++i) data.variables[i] = variable_range(data, i).default_value;
  const std::vector<std::string> kept_line = {parameter_file_line("COPPER", "KorStN", data.variables[1])};
  const struct {
    std::string file;
    std::vector<std::string> appended;
  } cases[] = {
      {"COPPER KorStN 60\nLEAD T-melt 601\nCOPPER KorGsz 20\n", kept_line},
      {"copper KorStN 60\n", kept_line},  // not read as COPPER's
      {"COPPER KorStN 60\nCOPPER T-melt 1356\n", {}},
      {"COPPER Colour red\nCOPPER KorStN 60\n", {}},  // a line the reader takes in
      {"LEAD T-melt 601\n", {}},                        // not in the file: nothing to lose
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(variable_lines_to_save(split_lines(c.file), data, "COPPER"), c.appended);
  }
  data.variables[v_kor_gsz] = 20;
  EXPECT_EQ(variable_lines_to_save(split_lines(cases[0].file), data, "COPPER"),
            variable_lines(data, "COPPER"));
}

}  // namespace
}  // namespace material
