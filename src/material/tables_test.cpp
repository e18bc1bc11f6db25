/*
 * Checks korvel's tables through the one-argument lookups. It covers key lookup at each index,
 * exact-only matching, the error row for bad indexes and class names. It also covers how
 * class_from_imc rounds and picks spans, and the round trip from a class to its IMC number and
 * back.
 */
#include "material/tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace material {
namespace {

TEST(KeyTables, EveryKeyIsFoundAtItsOwnIndex) {
  // Also proves the keys unique within each table: a repeated key would be
  // found at the earlier index.
  for (int i = 0; i < kParameterCount; ++i)
    EXPECT_EQ(find_parameter_key(parameter_info(i).key), i) << i;
  // Variables are numbered 1..kVariableCount, so this loop includes the upper bound.
  for (int i = 1; i <= kVariableCount; ++i)
    EXPECT_EQ(find_variable_key(variable_info(i).key), i) << i;
}

TEST(KeyTables, KeysMatchOnlyExactly) {
  struct Case {
    std::string text;
    int parameter;
    int variable;
  };
  // Each case gives the expected parameter and variable index, with -1 for no match. "ERROR " is
  // found in neither table, although variable_info returns it for a bad index, because the error
  // row is not a table row.
  const Case cases[] = {
      {"T-melt", 1, -1},   {"t-melt", -1, -1},  {"T-MELT", -1, -1},  {"T-melt ", -1, -1},
      {" T-melt", -1, -1}, {"PhsCh", 23, -1},   {"KorR-", -1, 10},   {"KorR- ", -1, -1},
      {"KorR", -1, -1},    {"KorCn*", -1, 8},   {"korstn", -1, -1},  {"", -1, -1},
      {"ERROR ", -1, -1},  {"IMC", 0, -1},      {"KorTnN", -1, 14},  {"n-plc", 14, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_parameter_key(c.text), c.parameter) << '"' << c.text << '"';
    EXPECT_EQ(find_variable_key(c.text), c.variable) << '"' << c.text << '"';
  }
}

// For variables, 0 and 15 lie just outside 1..14; 99 and -1 lie far outside.
TEST(KeyTables, IndexOutsideTheTableGivesTheErrorRow) {
  for (int index : {-1, 0, 15, 99}) {
    const QuantityInfo row = variable_info(index);
    EXPECT_EQ(row.key, "ERROR ") << index;
    EXPECT_EQ(row.description, "This is unrecognised.       ") << index;
    EXPECT_EQ(row.unit, std::string(10, ' ')) << index;
  }
  // For parameters, 24 is the first index past 0..23.
  EXPECT_EQ(parameter_info(24).key, "ERROR ");
  EXPECT_EQ(parameter_info(-1).key, "ERROR ");
}

TEST(KeyTables, ShortKeysKeepTheirOwnLength) {
  // Padding happens in the data file, not in the table: four variable keys
  // have five characters.
  EXPECT_EQ(variable_info(v_kor_t_low).key, "KorT-");
  EXPECT_EQ(variable_info(v_kor_t_high).key, "KorT+");
  EXPECT_EQ(variable_info(v_kor_r_low).key, "KorR-");
  EXPECT_EQ(variable_info(v_kor_r_high).key, "KorR+");
  EXPECT_EQ(parameter_info(p_imc).key, "IMC");
  EXPECT_EQ(parameter_info(p_imc).unit, std::string(10, ' '));
}

TEST(ClassNames, KnownAndUnknownNumbers) {
  // Class names are padded with blanks to 16 characters, so the comparison must include the
  // blanks.
  EXPECT_EQ(class_name(imc_error), "imc_error       ");
  EXPECT_EQ(class_name(diamond_elements), "diamond_elements");
  EXPECT_EQ(class_name(unknown), "unknown         ");
  // 22 equals kClassCount, the first number past the table.
  EXPECT_EQ(class_name(22), "unrecognized value");
  EXPECT_EQ(class_name(-1), "unrecognized value");
  EXPECT_EQ(class_name(255), "unrecognized value");
}

TEST(ClassFromImc, RoundsAndLooksUp) {
  struct Case {
    double imc;
    int class_number;
  };
  // The limits are checked before rounding, so 99.6 passes and rounds to 100, while 100.4 fails
  // even though it would round to 100. Also, 0.49 rounds to 0 and 0.51 rounds to 1.
  const Case cases[] = {
      // Limits of the accepted span.
      {-0.1, imc_error}, {0, unknown}, {100, unknown}, {99.6, unknown}, {100.4, imc_error},
      {100.0001, imc_error}, {1e9, imc_error}, {-1, imc_error},
      // A half goes to the even neighbour.
      {0.5, unknown}, {1.5, fcc_orderd}, {2.5, fcc_orderd}, {3.5, sphalerites},
      {10.5, bcc_trans}, {11.5, hcp}, {12.5, hcp}, {13.5, bcc_trans}, {52.5, bcc_rotator},
      {0.49, unknown}, {0.51, bcc_trans}, {40.6, diamond_elements},
      // Each row of the lookup, at its edges.
      {1, bcc_trans}, {10, bcc_trans}, {14, bcc_trans}, {2, fcc_orderd}, {20, fcc_orderd},
      {29, fcc_orderd}, {3, alumina_oxides}, {30, alumina_oxides}, {39, alumina_oxides},
      {4, sphalerites}, {40, sphalerites}, {42, sphalerites}, {5, ice}, {50, ice},
      {51, ice}, {53, ice}, {59, ice}, {6, imc_error}, {9, imc_error}, {18, imc_error},
      {19, imc_error}, {11, fcc}, {12, hcp}, {13, bcc_alkali}, {15, bcc_rare_earth},
      {16, tetrag}, {17, trig}, {41, diamond_elements}, {43, wurtzites}, {45, wurtzites},
      {46, alkali_halides}, {49, alkali_halides}, {52, bcc_rotator}, {60, unknown},
      {77, unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(class_from_imc(c.imc), c.class_number) << c.imc;
  // NaN fails both limit comparisons and ends as imc_error.
  EXPECT_EQ(class_from_imc(std::numeric_limits<double>::quiet_NaN()), imc_error);
  // kMarker must also read as imc_error.
  EXPECT_EQ(class_from_imc(kMarker), imc_error);
}

TEST(ClassFromImc, NeverProducesTheScreenOnlyClasses) {
  // Steps through 0.0..100.0 in tenths, the whole accepted span.
  for (int tenths = 0; tenths <= 1000; ++tenths) {
    const int c = class_from_imc(tenths / 10.0);
    EXPECT_TRUE(c >= 0 && c < kClassCount) << tenths;
    // No span maps to these five classes, so they can only be chosen on screen.
    EXPECT_TRUE(c != metal_carbides && c != magnesia_oxides && c != thoria_oxides &&
                c != rutile_oxides && c != calcites)
        << tenths;
  }
}

TEST(ImcFromClass, ReadsBackAsTheSameClassWhereANumberExists) {
  // The class chooser writes imc_from_class into parameter 0; reading the
  // data set back gives the class again, except for classes no number
  // reaches, which come back as `unknown`.
  for (int c = 0; c < kClassCount; ++c) {
    // These classes have no IMC number of their own: fcc_orderd, every class from metal_carbides
    // to calcites, and unknown.
    const bool has_number = c != fcc_orderd && !(c >= metal_carbides && c <= calcites) &&
                            c != unknown;
    // A class without a number is written as 0, and 0 reads back as unknown.
    EXPECT_EQ(class_from_imc(imc_from_class(c)), has_number ? c : int{unknown}) << c;
  }
  // imc_error writes -1, which fails the lower limit and so reads back as imc_error.
  EXPECT_EQ(imc_from_class(imc_error), -1);
  EXPECT_EQ(imc_from_class(fcc_orderd), 0);
  EXPECT_EQ(imc_from_class(alumina_oxides), 0);
  EXPECT_EQ(imc_from_class(bcc_rotator), 52);
  EXPECT_EQ(imc_from_class(sphalerites), 42);
  EXPECT_EQ(imc_from_class(ice), 51);
  // A class number past the table is treated like imc_error.
  EXPECT_EQ(imc_from_class(22), -1);
}

}  // namespace
}  // namespace material
