// The map's numbers as CSV (--data=) and the strain-rate/stress map
// (--rate-map), run as a user's script runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using e2e::lines_of;
using e2e::run_program;
using e2e::RunResult;
using e2e::TempFolder;

using e2e::DataFolder;

const char* const kLabels[] = {"ELASTIC", "RECRYST", "DIFF-B",  "DIFF-V", "PL-(HT)",
                               "PL-(LT)", "OBSTCLE", "PEIERLS", "PHONON", "RLTVSTC"};

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) out.push_back(f);
  if (!line.empty() && line.back() == ',') out.push_back("");
  return out;
}

bool is_number(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return *end == '\0';
}

// The mechanism labels written on the map, from its SVG drawing.
std::set<std::string> labels_drawn(const std::string& svg) {
  std::set<std::string> out;
  for (const char* label : kLabels)
    if (svg.find(std::string(">") + label + "<") != std::string::npos) out.insert(label);
  return out;
}

// The rows of a CSV file (header first), each split into its fields; every
// row has as many fields as the header.
std::vector<std::vector<std::string>> read_csv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : lines_of(text)) rows.push_back(fields_of(line));
  for (const auto& row : rows) EXPECT_EQ(row.size(), rows.front().size());
  return rows;
}

// How often each mechanism names a row, in the column given.
std::map<std::string, int> mechanism_counts(const std::vector<std::vector<std::string>>& rows, size_t column) {
  std::map<std::string, int> out;
  for (size_t i = 1; i < rows.size(); ++i)
    if (!rows[i][column].empty()) ++out[rows[i][column]];
  return out;
}

TEST(KorvelData, StressTemperatureMapNumbersAgreeWithTheFieldsDrawn) {
  DataFolder folder;
  RunResult r = run_program(KORVEL_BIN, {"COPPER", "/f", "--plot=map.svg", "--data={name}.csv"}, "", folder.path());
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const auto rows = read_csv(folder.read("COPPER.csv"));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(lines_of(folder.read("COPPER.csv"))[0],
            "t_over_tm,t_k,sigma_over_mu,sigma_mpa,strain_rate,mechanism,rate_b_diff,rate_v_diff,"
            "rate_plc_ht,rate_plc_lt,rate_o_glide,rate_pls_drag,rate_phn_drag,rate_rel_drag");
  // COPPER maps in 40 steps: 41 columns of 40 stress steps.
  EXPECT_EQ(rows.size(), 1u + 41 * 40);
  for (size_t i = 1; i < rows.size(); ++i)
    for (size_t k = 0; k < rows[i].size(); ++k) {
      if (k == 5) continue;  // the mechanism
      ASSERT_TRUE(is_number(rows[i][k])) << i << ": " << rows[i][k];
    }
  EXPECT_EQ(rows[1][0], "0");
  EXPECT_EQ(rows.back()[0], "1");

  // Every field labelled on the map is in the file, and so is the largest
  // field of the file on the map.
  const std::map<std::string, int> counts = mechanism_counts(rows, 5);
  const std::set<std::string> drawn = labels_drawn(folder.read("map.svg"));
  EXPECT_GE(drawn.size(), 4u);
  for (const std::string& label : drawn) EXPECT_TRUE(counts.count(label)) << label;
  auto largest = std::max_element(counts.begin(), counts.end(),
                                  [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_TRUE(drawn.count(largest->first)) << largest->first;
}

TEST(KorvelData, RateMapInBothBuildsWithItsNumbers) {
  for (const char* program : {KORVEL_BIN, KORVEL_DIAG_BIN}) {
    DataFolder folder;
    RunResult r = run_program(program, {"COPPER", "/f", "--rate-map", "--plot=rate.svg", "--plot=rate.png",
                                        "--data=rate.csv"},
                              "", folder.path());
    ASSERT_EQ(r.exit_code, 0) << program << r.out;
    const std::string svg = folder.read("rate.svg");
    EXPECT_NE(svg.find("TEMPERATURES"), std::string::npos) << program;
    EXPECT_NE(svg.find(">MPa,300K<"), std::string::npos) << program;  // not the other map's axes

    const auto rows = read_csv(folder.read("rate.csv"));
    ASSERT_FALSE(rows.empty());
    // Its first four columns as scripts have always read them, then the
    // stress map's others (map_tests read their cells).
    EXPECT_EQ(lines_of(folder.read("rate.csv"))[0],
              "sigma_over_mu,strain_rate,t_k,mechanism,t_over_tm,sigma_mpa,rate_b_diff,rate_v_diff,"
              "rate_plc_ht,rate_plc_lt,rate_o_glide,rate_pls_drag,rate_phn_drag,rate_rel_drag");
    EXPECT_EQ(rows.size(), 1u + 41 * 41) << program;  // the grid's corners included
    int outside = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
      ASSERT_TRUE(is_number(rows[i][0]) && is_number(rows[i][1])) << i;
      // Outside the range: neither a temperature nor a mechanism.
      EXPECT_EQ(rows[i][2].empty(), rows[i][3].empty()) << i;
      if (rows[i][2].empty()) {
        ++outside;
      } else {
        EXPECT_TRUE(is_number(rows[i][2])) << i;
        double t_k = std::strtod(rows[i][2].c_str(), nullptr);
        EXPECT_TRUE(t_k >= 0 && t_k <= 1356 + 1e-6) << t_k;
      }
    }
    EXPECT_GT(outside, 0);
    const std::map<std::string, int> counts = mechanism_counts(rows, 3);
    const std::set<std::string> drawn = labels_drawn(svg);
    EXPECT_EQ(drawn, (std::set<std::string>{"DIFF-B", "DIFF-V", "PL-(HT)", "PL-(LT)", "OBSTCLE"})) << program;
    for (const std::string& label : drawn) EXPECT_TRUE(counts.count(label)) << label;
  }
}

TEST(KorvelData, AnUnwritableDataFileEndsTheRunWithCodeFourAndTouchesNothing) {
  DataFolder folder;
  const std::string pars = folder.read("matlpars.dat"), refs = folder.read("matlrefs.dat");
  for (const char* map : {"--rate-map", "--plot=map.png"}) {
    RunResult r = run_program(KORVEL_BIN, {"COPPER", "/f", map, "--data=nowhere/{name}.csv"}, "", folder.path());
    EXPECT_EQ(r.exit_code, 4) << map;
    EXPECT_NE(r.out.find("Cannot write the data file \"nowhere/COPPER.csv\""), std::string::npos) << r.out;
  }
  EXPECT_EQ(folder.read("matlpars.dat"), pars);
  EXPECT_EQ(folder.read("matlrefs.dat"), refs);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"map.png", "matlpars.dat", "matlrefs.dat"}));
}

// An interactive pass draws the strain-rate/stress map as well: the title
// screen, R and COPPER, the edit pages left alone, no listing, no re-edit,
// a key after the map, then Q.
TEST(KorvelData, AnInteractivePassDrawsTheRateMap) {
  DataFolder folder;
  RunResult r = run_program(KORVEL_BIN, {"--rate-map", "--plot=pass.svg", "--data=pass.csv"},
                            " RCOPPER\nNNNNN Q", folder.path());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(folder.read("pass.svg").find("TEMPERATURES"), std::string::npos);
  EXPECT_EQ(lines_of(folder.read("pass.csv")).size(), 1u + 41 * 41);
}

}  // namespace
