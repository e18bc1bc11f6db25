// Measured points on the map (--points=, --points-report=, --points-label=),
// run as a user's script runs it, the predictions held against the rate
// equations called directly and against the map's own numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "map/grid.h"
#include "map/shipped_data.h"
#include "physics/prepare.h"
#include "physics/rates.h"
#include "points/points_file.h"
#include "run_program.h"

namespace {

using e2e::DataFolder;
using e2e::run_program;
using e2e::RunResult;

// The rows of a CSV text, the header first.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<points::CsvRow> rows;
  std::string error;
  EXPECT_TRUE(points::split_csv(text, rows, error)) << error;
  std::vector<std::vector<std::string>> out;
  for (points::CsvRow& row : rows) out.push_back(std::move(row.cells));
  return out;
}

size_t column(const std::vector<std::string>& header, const std::string& name) {
  for (size_t k = 0; k < header.size(); ++k)
    if (header[k] == name) return k;
  ADD_FAILURE() << "no column " << name;
  return 0;
}

// The shear strain rate of the shipped data set at T and a shear stress,
// with the rate equations called directly.
double shear_rate_at(const std::string& material, double kelvin, double shear_mpa, double grain_um) {
  material::MaterialDataSet data = map::testing::shipped(material);
  data.variables[material::v_kor_gsz] = grain_um;
  physics::MapConstants m = physics::prepare_material(data);
  m.rate_floor = map::make_grid(data).rate_floor;
  const physics::TemperatureConstants c = physics::prepare_temperature(m, kelvin / m.t_melt);
  return physics::mechanism_rates(m, c, std::log10(shear_mpa / (c.mu * 1000))).total;
}

// The markers of the SVG's points group.
int markers(const std::string& svg) {
  const size_t from = svg.find("<g id=\"points\"");
  if (from == std::string::npos) return 0;
  const size_t to = svg.find("</g>", from);
  int n = 0;
  for (size_t at = svg.find("data-point=\"", from); at < to; at = svg.find("data-point=\"", at + 1)) ++n;
  return n;
}

TEST(KorvelPoints, IceAgainstTheShippedCreepTests) {
  DataFolder folder;
  folder.copy_in(std::string(DATA_DIR) + "/creep-tests.csv", "creep-tests.csv");
  RunResult r = run_program(KORVEL_BIN,
                            {"ICE", "/f", "--points=creep-tests.csv", "--points-report=r.csv", "--figure=ice.svg"},
                            "", folder.path());
  // The data check warns of two of ice's values: code 2.
  ASSERT_EQ(r.exit_code, 2) << r.out;
  EXPECT_NE(r.out.find("\nICE: 8 measured points in creep-tests.csv, 8 with a strain rate:\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\n  median |log10(measured/predicted)| "), std::string::npos) << r.out;

  const auto rows = csv_rows(folder.read("r.csv"));
  ASSERT_EQ(rows.size(), 9u);
  const auto& h = rows[0];
  for (size_t k = 1; k < rows.size(); ++k) {
    const auto& row = rows[k];
    EXPECT_EQ(row[column(h, "material")], "ICE");
    const double kelvin = std::stod(row[column(h, "temperature_c")]) + 273.15;
    const bool tensile = row[column(h, "kind")] == "tensile";
    const double shear_mpa = std::stod(row[column(h, "stress_mpa")]) / (tensile ? std::sqrt(3.0) : 1);
    const double expected = shear_rate_at("ICE", kelvin, shear_mpa, std::stod(row[column(h, "grain_size_um")])) /
                            (tensile ? std::sqrt(3.0) : 1);
    const double predicted = std::stod(row[column(h, "predicted_rate")]);
    EXPECT_NEAR(predicted / expected, 1, 1e-9) << "line " << k + 1;
    EXPECT_NEAR(std::stod(row[column(h, "measured_over_predicted")]),
                std::stod(row[column(h, "strain_rate")]) / predicted, 1e-9 * predicted);
  }
  EXPECT_EQ(markers(folder.read("ice.svg")), 8);
}

// The map's CSV at some of its own grid points, given back as measured
// points: the report predicts what the CSV holds.
TEST(KorvelPoints, TheReportAgreesWithTheMapsNumbers) {
  DataFolder folder;
  ASSERT_EQ(run_program(KORVEL_BIN, {"COPPER", "/f", "--data=map.csv"}, "", folder.path()).exit_code, 0);
  const auto map_rows = csv_rows(folder.read("map.csv"));
  const auto& h = map_rows[0];
  std::string points = "temperature_k,stress_mpa,kind\n";
  std::vector<double> rates;
  for (size_t k = 1; k < map_rows.size(); k += 97) {
    const auto& row = map_rows[k];
    if (std::stod(row[column(h, "t_over_tm")]) <= 0) continue;
    points += row[column(h, "t_k")] + "," + row[column(h, "sigma_mpa")] + ",shear\n";
    rates.push_back(std::stod(row[column(h, "strain_rate")]));
  }
  ASSERT_GT(rates.size(), 15u);
  folder.write("grid.csv", points);
  RunResult r = run_program(KORVEL_BIN, {"COPPER", "/f", "--points=grid.csv", "--points-report=r.csv"}, "",
                            folder.path());
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const auto report = csv_rows(folder.read("r.csv"));
  ASSERT_EQ(report.size(), rates.size() + 1);
  for (size_t k = 0; k < rates.size(); ++k)
    EXPECT_NEAR(std::stod(report[k + 1][column(report[0], "predicted_rate")]) / rates[k], 1, 1e-9) << k;
}

TEST(KorvelPoints, EachMapKindAndEveryMaterialTakesItsOwnRows) {
  DataFolder folder;
  folder.copy_in(std::string(DATA_DIR) + "/creep-tests.csv", "creep-tests.csv");
  RunResult r = run_program(KORVEL_BIN,
                            {"--all", "--rate-map", "--points=creep-tests.csv", "--points-report={name}.csv",
                             "--points-label=label", "--figure={name}.svg"},
                            "", folder.path(), 300);
  ASSERT_EQ(r.exit_code, 2) << r.out;  // the worst: ice's data check
  EXPECT_EQ(csv_rows(folder.read("SILICON.csv")).size(), 6u);
  EXPECT_EQ(csv_rows(folder.read("COPPER.csv")).size(), 1u);
  EXPECT_NE(r.out.find("No measured points of COPPER in creep-tests.csv."), std::string::npos);
  // Three of ice's rows lie below the rate map's axis.
  EXPECT_EQ(markers(folder.read("ICE.svg")), 5);
  EXPECT_NE(r.out.find("(-30 C, 0.1 MPa shear, d = 1000 um)\n  lies outside the map's axes: not drawn."),
            std::string::npos)
      << r.out;
  EXPECT_NE(folder.read("SILICON.svg").find(">M 1100<"), std::string::npos);
}

// A file as a spreadsheet or an old editor writes it: a byte-order mark, CR
// line ends, a quote inside a cell and a quoted cell over two lines; and a
// point the map's temperatures do not reach, reported without a prediction.
TEST(KorvelPoints, TheReaderTakesWhatSpreadsheetsWrite) {
  DataFolder folder;
  folder.write("p.csv",
               "\xEF\xBB\xBFlabel,temperature_k,stress_mpa,strain_rate\r"
               "5\" sample,900,40,1e-5\r"
               "\"two\rlines\",900,20,\r"
               "cold,1e-300,1,1e-9\r"
               "hot,1e6,1,\r");
  RunResult r = run_program(KORVEL_BIN, {"COPPER", "/f", "--points=p.csv", "--points-report=r.csv"}, "",
                            folder.path());
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const auto rows = csv_rows(folder.read("r.csv"));
  ASSERT_EQ(rows.size(), 5u);
  const auto& h = rows[0];
  EXPECT_EQ(h[0], "label");
  EXPECT_EQ(rows[1][0], "5\" sample");
  EXPECT_EQ(rows[2][0], "two\rlines");
  EXPECT_EQ(rows[3][column(h, "mechanism")], "where the rate equations give no finite rate");
  EXPECT_EQ(rows[3][column(h, "predicted_rate")], "");
  EXPECT_EQ(rows[4][column(h, "mechanism")], "outside the map's temperature range");
  EXPECT_NE(r.out.find("COPPER: 4 measured points in p.csv, 1 with a strain rate:\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n  2 not predicted, outside the map's range (named above).\n"), std::string::npos) << r.out;
  // Near 0 K the point is on the map's left edge: drawn, not predicted.
  EXPECT_NE(r.out.find("The point on line 5 of p.csv (-273.1 C, 1 MPa tensile)\n  lies where the rate equations "
                       "give no finite rate: not predicted.\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("The point on line 6 of p.csv (9.997e+05 C, 1 MPa tensile)\n  lies outside the map's "
                       "temperature range: not predicted, not drawn.\n"),
            std::string::npos)
      << r.out;
}

// Bad input ends the run before anything is written, naming the file, the
// line and the column.
TEST(KorvelPoints, BadInputIsRefusedWithCodeSeven) {
  const struct {
    const char* text;
    std::vector<std::string> options;
    const char* line;
  } cases[] = {
      {"temperature_k,stress_mpa\n300,x\n", {},
       "KORVEL: the points file \"p.csv\", line 2, column stress_mpa: \"x\" is not a number"},
      {"temperature_c,stress\n20,1\n", {}, "KORVEL: the points file \"p.csv\", line 1: no column stress_mpa"},
      {"temperature_k,stress_mpa\n-3,1\n", {}, "line 2, column temperature_k: the temperature must be above 0 K"},
      {nullptr, {}, "KORVEL: cannot read the points file \"p.csv\": "},
      {"temperature_k,stress_mpa\n300,1\n", {"--points-label=name"}, "--points-label=name: the points are labelled"},
      {"temperature_k,stress_mpa\n300,1\n", {"--points=."}, "KORVEL: the points file \".\" is a folder, not a file"},
      {"temperature_k,stress_mpa\n1e999,1\n", {},
       "line 2, column temperature_k: \"1e999\" is out of range: larger than any number the program holds"},
      {"temperature_k,stress_mpa,Temperature_K\n300,1,400\n", {},
       "line 1: the column Temperature_K is named twice (columns 1 and 3); name each once"},
      {"temperature_k,stress_mpa\n300,1\n", {"--points=/dev/zero"},
       "KORVEL: the points file \"/dev/zero\" is larger than 64 MB, the most a points file may hold"},
  };
  for (const auto& c : cases) {
    DataFolder folder;
    if (c.text) folder.write("p.csv", c.text);
    std::vector<std::string> args = {"COPPER", "/f", "--points=p.csv", "--points-report=r.csv", "--figure=f.svg"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    RunResult r = run_program(KORVEL_BIN, args, "", folder.path());
    EXPECT_EQ(r.exit_code, 7) << c.line;
    // A long line is whole on standard error; the screen's copy wraps at 80
    // columns.
    EXPECT_NE((r.out + r.err).find(c.line), std::string::npos) << r.out << r.err;
    EXPECT_FALSE(folder.exists("r.csv") || folder.exists("f.svg")) << c.line;
  }
  DataFolder folder;
  RunResult r = run_program(KORVEL_BIN, {"COPPER", "/f", "--points-report=r.csv"}, "", folder.path());
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_NE(r.out.find("--points-report= and --points-label= need --points=FILE"), std::string::npos) << r.out;
}

}  // namespace
