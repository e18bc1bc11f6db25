#include "control/set_values.h"

#include <gtest/gtest.h>

#include "material/tables.h"

namespace control {
namespace {

// Each value that the map's working limits change is said, with the value
// given and the one the map uses; values inside them are not.
TEST(SetValues, ValuesTheWorkingLimitsChangeAreSaid) {
  const struct {
    const char* what;
    std::vector<std::string> given;
    std::vector<std::string> lines;
  } cases[] = {
      {"a grain size above the limit", {"KorGsz=20000"},
       {"--set KorGsz=20000: beyond the working limits; COPPER's map uses 10000"}},
      {"a step count far above it", {"KorStN=1e308"},
       {"--set KorStN=1e308: beyond the working limits; COPPER's map uses 299"}},
      {"a grain size below it", {"KorGsz=-5"},
       {"--set KorGsz=-5: beyond the working limits; COPPER's map uses 0.0001"}},
      {"values inside the limits", {"KorGsz=100", "KorStN=40"}, {}},
      {"the last value of a key counts", {"KorGsz=20000", "KorGsz=50"}, {}},
      {"a parameter has no working limits", {"T-melt=1e6"}, {}},
  };
  for (const auto& c : cases) {
    std::vector<SetValue> values;
    for (const std::string& text : c.given) {
      SetValue value;
      ASSERT_EQ(read_set_value(text, value), "") << c.what;
      values.push_back(value);
    }
    material::MaterialDataSet data;
    data.variables[material::v_kor_stn] = 60;
    data.variables[material::v_kor_gsz] = 100;
    apply_set_variables(values, data);
    EXPECT_EQ(limited_set_values(values, data, "COPPER"), c.lines) << c.what;
  }
}

}  // namespace
}  // namespace control
