#include "material/stash.h"

#include <gtest/gtest.h>

#include <cmath>

#include "material/tables.h"
#include "platform/process.h"

namespace material {
namespace {

constexpr double kR = 8.314408694;

Stash stash_of(const std::string& file, const std::string& name = "COPPER") {
  Stash stash;
  collect_stash(split_lines(file), name, stash);
  return stash;
}

TEST(CollectStash, TakesTheRestOfTheLinesWhoseFirstWordIsTheName) {
  const Stash stash = stash_of(
      "COPPER    T-melt  1356\n"
      "copper    ShrMod  46\n"     // no case conversion when reading
      "  COPPER\tShrMod\t42.1\r\n"  // leading blanks, tabs, CRLF
      "COPPERS   T-dep   0.5\n"
      "LEAD      T-melt  601\n"
      "COPPER");
  EXPECT_EQ(stash.entries, (std::vector<std::string>{"    T-melt  1356", "\tShrMod\t42.1", ""}));
}

TEST(CollectStash, HoldsAtMost150EntriesOfAtMost85Characters) {
  std::string file;
  for (int i = 0; i < 153; ++i) file += "COPPER    T-melt  " + std::to_string(i) + "\n";
  Stash stash;
  EXPECT_EQ(collect_stash(split_lines(file), "COPPER", stash), 3);
  ASSERT_EQ(stash.entries.size(), 150u);
  EXPECT_EQ(stash.entries.back(), "    T-melt  149");

  // A value word that the 85-character cut would halve is left out whole.
  const std::string entry = " VolD0" + std::string(74, ' ') + "0.0000200";
  stash = stash_of("COPPER" + entry + "\n");
  EXPECT_EQ(stash.entries[0], entry.substr(0, 80));

  // Collecting again starts from an empty stash.
  stash = stash_of("LEAD T-melt 601\n");
  EXPECT_TRUE(stash.entries.empty());
}

MaterialDataSet loaded(const std::string& file, double previous_imc = 11) {
  MaterialDataSet data;
  data.parameters[p_imc] = previous_imc;
  load_parameters(data, stash_of(file));
  return data;
}

TEST(LoadParameters, MissingValuesTakeDefaultsThatSeeTheValuesBeforeThem) {
  // No IMC line: the IMC number of the material read before stays, and
  // with it the class (12, hcp: VolErg 17t).
  const MaterialDataSet data = loaded("COPPER T-melt 1356\nCOPPER ShrMod 46\n", 12);
  const double t = kR * 1356 / 1000;
  EXPECT_EQ(data.parameters[p_imc], 12);
  EXPECT_EQ(data.isomechanical_class, hcp);
  EXPECT_EQ(data.parameters[p_t_melt], 1356);
  EXPECT_EQ(data.parameters[p_shr_mod], 46);
  EXPECT_DOUBLE_EQ(data.parameters[p_vol_erg], 17 * t);
  EXPECT_DOUBLE_EQ(data.parameters[p_bdy_erg], 0.6 * 17 * t);
  EXPECT_DOUBLE_EQ(data.parameters[p_cor_erg], 0.6 * 17 * t);
  EXPECT_DOUBLE_EQ(data.parameters[p_plc_erg], 17 * t);
  EXPECT_DOUBLE_EQ(data.parameters[p_srs_plc], 1000 * 46 * 0.001 / 2);
  EXPECT_DOUBLE_EQ(data.parameters[p_omega], 1.8e-29);
  EXPECT_DOUBLE_EQ(data.parameters[p_bdy_d0], std::exp(std::log(1.8e-29) / 3) * 1e-4);
  EXPECT_EQ(data.parameters[p_phs_ch], 1356);
  EXPECT_EQ(data.parameters[p_t_dep], 0.5);
}

TEST(LoadParameters, OmegaFromTheFileGivesTheDefaultOfBdyD0) {
  const MaterialDataSet data = loaded("COPPER Omega 2.7e-29\nCOPPER VolD0 2e-5\n");
  EXPECT_DOUBLE_EQ(data.parameters[p_bdy_d0], std::exp(std::log(2.7e-29) / 3) * 2e-5);
}

TEST(LoadParameters, UnusableValuesArePassedOverAndZeroIsKept) {
  struct Case {
    const char* line;
    double t_melt;
  };
  const Case cases[] = {
      {"COPPER T-melt 1356abc", 1500},
      {"COPPER T-melt nan", 1500},
      {"COPPER T-melt 1e999", 1500},
      {"COPPER T-melt", 1500},
      {"COPPER T-melt \"1356\"", 1500},
      {"COPPER t-melt 1356", 1500},  // keys are exact
      {"COPPER T-melt 13\x01" "56", 1500},
      {"COPPER T-melt 1356 and a comment", 1356},
      {"COPPER\tT-melt\t1.35600000000000E+0003\r", 1356},
      {"COPPER T-melt 0", 0},  // not a missing value: the data check reports it
      {"COPPER T-melt -5", -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // IMC first, so that every case has a line of the material.
    const MaterialDataSet data = loaded(std::string("COPPER IMC 11\n") + c.line + "\n");
    EXPECT_EQ(data.parameters[p_t_melt], c.t_melt);
  }
}

TEST(LoadParameters, TheLaterOfTwoLinesWinsAndAnotherMaterialLeavesNothingBehind) {
  MaterialDataSet data =
      loaded("COPPER T-melt 1000\nCOPPER T-dep 0.3\nCOPPER T-melt 1356\nCOPPER Omega 2.7e-29\n");
  EXPECT_EQ(data.parameters[p_t_melt], 1356);
  EXPECT_EQ(data.parameters[p_t_dep], 0.3);
  load_parameters(data, stash_of("LEAD T-melt 601\n", "LEAD"));
  EXPECT_EQ(data.parameters[p_t_melt], 601);
  EXPECT_EQ(data.parameters[p_t_dep], 0.5);
  // BdyD0 comes before Omega, yet its default must not use copper's Omega.
  EXPECT_DOUBLE_EQ(data.parameters[p_bdy_d0], std::exp(std::log(1.8e-29) / 3) * 1e-4);
}

TEST(LoadParameters, NoLineOfTheMaterialEndsWithCode7) {
  MaterialDataSet data;
  try {
    load_parameters(data, Stash{});
    FAIL() << "no exit";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.code, 7);
  }
}

TEST(LoadVariables, DefaultsForTheMissingAndWorkingLimitsOutsideAFastRun) {
  MaterialDataSet data;
  data.parameters[p_t_melt] = 1356;
  const Stash stash = stash_of("COPPER KorStN 500\nCOPPER KorGsz 20\nCOPPER KorCnN x\n");
  load_variables(data, stash, true);
  EXPECT_EQ(data.variables[v_kor_stn], 500);  // a fast run keeps the value as read
  EXPECT_EQ(data.variables[v_kor_gsz], 20);
  EXPECT_EQ(data.variables[v_kor_cnn], 10);
  EXPECT_EQ(data.variables[v_kor_tn1], 1356);

  load_variables(data, stash, false);
  EXPECT_EQ(data.variables[v_kor_stn], 299);
}

}  // namespace
}  // namespace material
