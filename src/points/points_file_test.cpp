#include "points/points_file.h"

#include <gtest/gtest.h>

namespace points {
namespace {

TEST(PointsFile, ReadsColumnsByNameInAnyOrderAndCase) {
  const std::string text =
      "Source,STRESS_MPA,Temperature_C,note,kind,strain_rate,material,grain_size_um\r\n"
      "\"Smith, 1990 \"\"a\"\"\",3,-30,kept,tensile,4.2e-6,ice,1000\r\n"
      "\r\n"
      "x,0.1,0,,Shear,,ICE,\r\n";
  std::string error;
  std::optional<PointsFile> file = read_points(text, "t.csv", error);
  ASSERT_TRUE(file) << error;
  ASSERT_EQ(file->points.size(), 2u);
  const MeasuredPoint& a = file->points[0];
  EXPECT_EQ(a.line, 2);
  EXPECT_EQ(a.source, "Smith, 1990 \"a\"");
  EXPECT_DOUBLE_EQ(a.temperature_k, 243.15);
  EXPECT_DOUBLE_EQ(a.stress_mpa, 3);
  EXPECT_EQ(a.kind, PointKind::tensile);
  EXPECT_EQ(a.strain_rate, 4.2e-6);
  EXPECT_EQ(a.grain_size_um, 1000);
  EXPECT_EQ(a.cells[3], "kept");
  const MeasuredPoint& b = file->points[1];
  EXPECT_EQ(b.line, 4);
  EXPECT_DOUBLE_EQ(b.temperature_k, 273.15);
  EXPECT_EQ(b.kind, PointKind::shear);
  EXPECT_FALSE(b.strain_rate);
  EXPECT_FALSE(b.grain_size_um);
  EXPECT_EQ(csv_cell(a.source), "\"Smith, 1990 \"\"a\"\"\"");
}

TEST(PointsFile, RefusesBadInputNamingLineAndColumn) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"stress_mpa\n1\n", "line 1: no column temperature_k or temperature_c"},
      {"temperature_k\n300\n", "line 1: no column stress_mpa"},
      {"temperature_k,temperature_c,stress_mpa\n1,2,3\n", "both temperature_k and temperature_c"},
      {"temperature_k,stress_mpa\n300,ten\n", "line 2, column stress_mpa: \"ten\" is not a number"},
      {"temperature_k,stress_mpa\n300,1\n0,1\n", "line 3, column temperature_k: the temperature must be above 0 K"},
      {"temperature_c,stress_mpa\n-273.15,1\n", "line 2, column temperature_c: the temperature must be above 0 K"},
      {"temperature_k,stress_mpa\n300,0\n", "line 2, column stress_mpa: the stress must be above 0"},
      {"temperature_k,stress_mpa\n300,-2\n", "the stress must be above 0"},
      {"temperature_k,stress_mpa\n,1\n", "line 2, column temperature_k: no temperature"},
      {"temperature_k,stress_mpa,strain_rate\n300,1,0\n", "column strain_rate: the strain rate must be above 0"},
      {"temperature_k,stress_mpa,kind\n300,1,torsion\n", "column kind: \"torsion\" is neither tensile nor shear"},
      {"temperature_k,stress_mpa\n300,1,2\n", "line 2: 3 cells where the header has 2"},
      {"temperature_k,stress_mpa,label\n300,1,\"open\n", "line 2: a quote is not closed"},
      {"", "no header line"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(read_points(c.text, "t.csv", error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(PointsFile, EachMaterialTakesItsOwnRows) {
  std::string error;
  std::optional<PointsFile> file =
      read_points("material,temperature_k,stress_mpa\nICE,250,1\n silicon ,1200,20\nICE,260,1\n", "t.csv", error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(points_of(*file, "ice").size(), 2u);
  EXPECT_EQ(points_of(*file, "SILICON").size(), 1u);
  EXPECT_TRUE(points_of(*file, "ICE2").empty());
  // Without a material column every row is every material's.
  file = read_points("temperature_k,stress_mpa\n250,1\n", "t.csv", error);
  ASSERT_TRUE(file);
  EXPECT_EQ(points_of(*file, "COPPER").size(), 1u);
}

TEST(PointsFile, LoadingNamesTheFile) {
  std::string error;
  EXPECT_FALSE(load_points("/nonexistent/points.csv", error));
  EXPECT_NE(error.find("cannot read the points file \"/nonexistent/points.csv\""), std::string::npos) << error;
  EXPECT_TRUE(load_points(std::string(KORVEL_DATA_DIR) + "/creep-tests.csv", error)) << error;
}

}  // namespace
}  // namespace points
