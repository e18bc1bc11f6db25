/*
 * Tests the reading of points files: how split_csv splits cells and counts lines, how read_points
 * matches columns and checks numbers and what its error messages say, how points_of picks rows by
 * material, and how load_points handles real paths. Most tests hand text straight to read_points
 * or split_csv, so they need no file. Only the loading tests touch the file system, one of them
 * through the file under KORVEL_DATA_DIR. Error cases only check that the expected fragment
 * appears somewhere in the message, so text before or after it does not break them.
 */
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
  // Temperature_C of -30 plus 273.15 gives 243.15 K. The sum is compared to within a few units in
  // the last place, not exactly.
  EXPECT_DOUBLE_EQ(a.temperature_k, 243.15);
  EXPECT_DOUBLE_EQ(a.stress_mpa, 3);
  EXPECT_EQ(a.kind, PointKind::tensile);
  EXPECT_EQ(a.strain_rate, 4.2e-6);
  EXPECT_EQ(a.grain_size_um, 1000);
  // cells keeps every column in header order, so index 3 is the unknown note column, carried
  // through for the report.
  EXPECT_EQ(a.cells[3], "kept");
  const MeasuredPoint& b = file->points[1];
  EXPECT_EQ(b.line, 4);
  EXPECT_DOUBLE_EQ(b.temperature_k, 273.15);
  EXPECT_EQ(b.kind, PointKind::shear);
  // Empty strain_rate and grain_size_um cells give no value rather than 0, which would be refused
  // as not above 0.
  EXPECT_FALSE(b.strain_rate);
  EXPECT_FALSE(b.grain_size_um);
  // The source holds a comma and quotes, so csv_cell wraps it in quotes and doubles each inner
  // quote; this gives back the cell exactly as it was written in the input.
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
      {"temperature_k,stress_mpa\n1e999,1\n",
       "line 2, column temperature_k: \"1e999\" is out of range: larger than any number"},
      {"temperature_k,stress_mpa,strain_rate\n300,1,1e-999\n",
       "column strain_rate: \"1e-999\" is out of range: too close to 0"},
      {"temperature_k,Stress_MPa,label,STRESS_MPA\n300,1,a,2\n",
       "line 1: the column STRESS_MPA is named twice (columns 2 and 4)"},
      {"temperature_k,stress_mpa,note,note\n300,1,a,b\n", "the column note is named twice"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(read_points(c.text, "t.csv", error)) << c.text;
    // find rather than equality: only the fragment has to match, not the whole message.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
  }
}

// What a spreadsheet or an editor may write: the cells of each row as read.
TEST(PointsFile, SplitsAsSpreadsheetsWriteCsv) {
  using Rows = std::vector<std::vector<std::string>>;
  // Each case holds a description, the text, the cells expected, and the line on which each row
  // starts.
  const struct {
    const char* what;
    std::string text;
    Rows rows;
    std::vector<int> lines;
  } cases[] = {
      {"a quote inside an unquoted cell is a character of it", "a,b\n5\" sample,x\n6,y\n7,z\n",
       {{"a", "b"}, {"5\" sample", "x"}, {"6", "y"}, {"7", "z"}}, {1, 2, 3, 4}},
      {"a quoted cell holds commas, doubled quotes and line breaks", "a,b\n\"1,\"\"2\"\"\n3\",x\n4,y\n",
       {{"a", "b"}, {"1,\"2\"\n3", "x"}, {"4", "y"}}, {1, 2, 4}},
      {"blanks before an opening quote", "a,b\n1, \"x,y\"\n", {{"a", "b"}, {"1", "x,y"}}, {1, 2}},
      {"CR alone ends a line", "a,b\r1,x\r\r2,y\r", {{"a", "b"}, {"1", "x"}, {"2", "y"}}, {1, 2, 4}},
      {"CR LF, LF and CR mixed", "a,b\r\n1,x\n2,y\r3,z", {{"a", "b"}, {"1", "x"}, {"2", "y"}, {"3", "z"}},
       {1, 2, 3, 4}},
      {"a line break kept inside quotes as written", "a\r\"x\r\ny\"\r", {{"a"}, {"x\r\ny"}}, {1, 2}},
      {"a byte-order mark skipped", "\xEF\xBB\xBF\"a\",b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
  };
  // Checking lines as well as cells shows that a quoted cell spanning a line break makes the next
  // row start two lines later (1, 2, 4), and that blank CR lines are counted even though they are
  // dropped.
  for (const auto& c : cases) {
    std::vector<CsvRow> rows;
    std::string error;
    ASSERT_TRUE(split_csv(c.text, rows, error)) << c.what << ": " << error;
    Rows cells;
    std::vector<int> lines;
    for (const CsvRow& row : rows) {
      cells.push_back(row.cells);
      lines.push_back(row.line);
    }
    EXPECT_EQ(cells, c.rows) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

TEST(PointsFile, ColumnOrderAndLineEndsDoNotChangeThePoints) {
  for (const char* text : {"temperature_k,stress_mpa\r300,1\r310,2\r", "stress_mpa,temperature_k\r1,300\r2,310\r",
                           "\xEF\xBB\xBFtemperature_k,stress_mpa\r\n300,1\r\n310,2\r\n"}) {
    std::string error;
    std::optional<PointsFile> file = read_points(text, "t.csv", error);
    ASSERT_TRUE(file) << text << ": " << error;
    ASSERT_EQ(file->points.size(), 2u) << text;
    EXPECT_EQ(file->points[1].line, 3);
    EXPECT_DOUBLE_EQ(file->points[1].temperature_k, 310);
    EXPECT_DOUBLE_EQ(file->points[1].stress_mpa, 2);
  }
}

// A 100000-character cell is quoted as 37 x's and "...", 40 characters in all, so the message
// stays short.
TEST(PointsFile, ALongCellIsQuotedShortInTheMessage) {
  std::string error;
  EXPECT_FALSE(read_points("temperature_k,stress_mpa\n300," + std::string(100000, 'x') + "\n", "t.csv", error));
  EXPECT_EQ(error, "line 2, column stress_mpa: \"" + std::string(37, 'x') + "...\" is not a number");
}

// The header plus kMaxPointsFileLines - 1 newlines makes exactly the limit of lines, and it is
// accepted with no points. One more newline goes over the limit.
TEST(PointsFile, MoreLinesThanTheLimitAreRefused) {
  std::string text = "temperature_k,stress_mpa\n";
  for (int k = 1; k < kMaxPointsFileLines; ++k) text += "\n";
  std::string error;
  EXPECT_TRUE(read_points(text, "t.csv", error)) << error;
  text += "\n";
  EXPECT_FALSE(read_points(text, "t.csv", error));
  EXPECT_EQ(error, "more than 1000000 lines");
}

// Matching ignores case and the spaces around " silicon ", but ICE2 is not ICE: the name must
// match whole.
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

// The missing path checks that the message names the file. The shipped creep-tests file must load
// without an error.
TEST(PointsFile, LoadingNamesTheFile) {
  std::string error;
  EXPECT_FALSE(load_points("/nonexistent/points.csv", error));
  EXPECT_NE(error.find("cannot read the points file \"/nonexistent/points.csv\""), std::string::npos) << error;
  EXPECT_TRUE(load_points(std::string(KORVEL_DATA_DIR) + "/creep-tests.csv", error)) << error;
}

// /dev/zero never ends, so load_points has to stop at kMaxPointsFileBytes (64 MB) instead of
// reading on. Both paths assume a Unix-like file system.
TEST(PointsFile, LoadingRefusesAFolderAndWhatNeverEnds) {
  const struct {
    const char* what;
    std::string name;
    const char* error;
  } cases[] = {
      {"a folder", ".", "the points file \".\" is a folder, not a file"},
      {"a device that never ends, read only to the limit", "/dev/zero",
       "the points file \"/dev/zero\" is larger than 64 MB, the most a points file may hold"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(load_points(c.name, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << " gave: " << error;
  }
}

}  // namespace
}  // namespace points
