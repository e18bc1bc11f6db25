#include "map/map_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/pascal_format.h"
#include "map/laid_out_column.h"
#include "map/shipped_data.h"
#include "map/test_support.h"
#include "platform/process.h"
#include "material/file_lines.h"
#include "material/stash.h"
#include "physics/mechanisms.h"
#include "platform/image_files.h"

namespace map {
namespace {

using testing::field_at;
using testing::near_boundary;
using material::MaterialDataSet;
using testing::PlotScreen;
using testing::shipped;

// Keys waiting to be read; reading past them is a test failure.
class QueuedKeyboard : public platform::Keyboard {
 public:
  explicit QueuedKeyboard(std::vector<int> keys) : keys_(keys.begin(), keys.end()) {}
  int read_key() override {
    if (keys_.empty()) {
      ADD_FAILURE() << "read a key that was never typed";
      return 27;
    }
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool key_pressed() override { return !keys_.empty(); }
  void wait_for_key() override {
    if (keys_.empty()) ADD_FAILURE() << "waited for a key that was never typed";
  }
  size_t left() const { return keys_.size(); }

 private:
  std::deque<int> keys_;
};

TEST(PollKeyboard, EscAbortsSpacePausesExtendedAndOtherKeysAreIgnored) {
  struct Case {
    const char* what;
    bool fast_run;
    std::vector<int> keys;
    bool abort;
    size_t left;
  } cases[] = {
      {"fast run: keys stay unread", true, {27}, false, 1},
      {"Esc", false, {27}, true, 0},
      {"extended key whose second code is 27", false, {0, 27}, false, 0},
      {"space, then any key", false, {32, 'x'}, false, 0},
      {"space, then Esc: the pause ends, the run goes on", false, {32, 27}, false, 0},
      {"space, then an extended key", false, {32, 0, 59}, false, 0},
      {"another key: one key per poll", false, {'a', 27}, false, 1},
      {"nothing typed", false, {}, false, 0},
  };
  for (const Case& c : cases) {
    PlotScreen screen;
    MapState state = start_map(testing::test_grid(10, 2));
    QueuedKeyboard keyboard(c.keys);
    poll_keyboard(state, c.fast_run, keyboard, screen.graphics);
    EXPECT_EQ(state.abort, c.abort) << c.what;
    EXPECT_EQ(keyboard.left(), c.left) << c.what;
  }
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// One complete map on a fresh 640x480 screen, its trace (when asked for)
// read back from the file it went into.
struct MapRun {
  PlotScreen screen;
  platform::FixedClock clock{platform::DateTime{1991, 12, 5, 4, 12, 0, 0}};
  MapRunResult result;
  physics::MapConstants physics;
  std::string trace;
};

void run(MapRun& r, const MaterialDataSet& data, ContourMethod method, bool with_trace,
         platform::Keyboard& keyboard, bool fast_run = true) {
  r.physics = physics::prepare_material(data);
  MapRunOptions options{fast_run, method, "COPPER"};
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("map-run-" + std::to_string(getpid()) + ".txt");
  platform::TextWriter file;
  if (with_trace) {
    ASSERT_TRUE(file.create(path.string()));
  }
  r.result = run_map(data, r.physics, options,
                     {r.screen.plot, keyboard, r.clock, with_trace ? &file : nullptr});
  if (!with_trace) return;
  file.close();
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  r.trace = all.str();
  std::filesystem::remove(path);
}

void run(MapRun& r, const MaterialDataSet& data, ContourMethod method, bool with_trace) {
  platform::ScriptedKeyboard keyboard("");
  run(r, data, method, with_trace, keyboard);
}

// The labels on the map, from the recorded texts.
std::set<std::string> labels_drawn(const platform::Graphics& g) {
  std::set<std::string> found;
  for (int m = 0; m < physics::kMechanismCount; ++m) {
    std::string label(physics::mechanism_plot_label(m));
    if (!testing::texts_reading(g, label).empty()) found.insert(label);
  }
  return found;
}

// The trace's structure: per column a temperature block, a contour table of
// N + 2 rows from N + 1 down to 0, and a boundary table or the one-field
// message; at the end the evaluation count and one line per label.
void expect_trace_of_map(const std::string& trace, const MapRunResult& result, int steps, int contours) {
  std::vector<std::string> lines = lines_of(trace);
  int temperatures = 0, tables = 0, boundary_blocks = 0, one_field = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (starts_with(line, " Normalised Temperature  ")) ++temperatures;
    if (starts_with(line, "No field boundaries at this temperature")) ++one_field;
    if (starts_with(line, "Boundary# 1 ")) ++boundary_blocks;
    if (line != "[c]   LgCntr    C'mark     stress    rate        visible field") continue;
    ++tables;
    ASSERT_LT(i + contours + 3, lines.size());
    for (int row = contours + 1; row >= 0; --row)
      EXPECT_TRUE(starts_with(lines[++i], console::format_integer(row, 3) + " ")) << lines[i];
    EXPECT_EQ(lines[++i], "");
  }
  EXPECT_EQ(temperatures, steps + 1);
  EXPECT_EQ(tables, steps + 1);
  EXPECT_EQ(boundary_blocks + one_field, steps + 1);

  auto count_line = std::find(lines.begin(), lines.end(), "SRcount =" + std::to_string(result.rate_evaluations));
  ASSERT_NE(count_line, lines.end()) << "the evaluation count";
  EXPECT_EQ(*(count_line - 1), "");
  // The label weights follow, in mechanism order.
  auto label_line = count_line + 1;
  for (int m = 0; m < physics::kMechanismCount; ++m) {
    double w = result.sums.sum_w[m];
    if (!(w > steps * steps / 100.0 && w > 4)) continue;
    ASSERT_NE(label_line, lines.end());
    EXPECT_EQ(*label_line++, std::string(physics::mechanism_plot_label(m)) + " " +
                                 console::format_fixed(result.sums.sum_x[m], 5, 0) +
                                 console::format_fixed(result.sums.sum_y[m], 5, 0) +
                                 console::format_fixed(w, 5, 0));
  }
  EXPECT_EQ(label_line, lines.end());
}

// The mechanisms of a column from the bottom of the axis up.
std::vector<MechanismId> field_order(const BoundaryTable& table) {
  std::vector<MechanismId> order{table.record[1].lo_mech};
  for (int k = 1; k <= table.count; ++k) order.push_back(table.record[k].hi_mech);
  return order;
}

TEST(CopperMap, BothBuildsDrawTheSameFieldsAndTheDiagnosticBuildTracesEveryColumn) {
  MaterialDataSet data = shipped("COPPER");
  const int steps = 40, contours = 10;  // the defaults
  ASSERT_EQ(data.variables[material::v_kor_stn], steps);

  MapRun diagnostic, release;
  run(diagnostic, data, ContourMethod::scan, true);
  run(release, data, ContourMethod::track, false);
  std::string dir = MAP_TEST_OUTPUT_DIR, error;
  EXPECT_TRUE(platform::write_png(diagnostic.screen.graphics, dir + "/copper_map_diagnostic.png", error)) << error;
  EXPECT_TRUE(platform::write_png(release.screen.graphics, dir + "/copper_map_release.png", error)) << error;

  for (const MapRun* r : {&diagnostic, &release}) {
    EXPECT_EQ(r->result.columns, steps + 1);
    EXPECT_FALSE(r->result.aborted);
    EXPECT_EQ(r->result.rate_evaluations, r->physics.sr_count);
    EXPECT_EQ(r->physics.rate_floor, 1e-20);
    EXPECT_EQ(r->screen.graphics.viewport().rect, (platform::ScreenRect{0, 0, 639, 479}));
  }
  expect_trace_of_map(diagnostic.trace, diagnostic.result, steps, contours);

  // The same field at every half-step row of every column, but within half
  // a step of a boundary. Each boundary lies within a quarter step of the
  // true change in both builds (the middle of a bracket at most half a step
  // wide that holds it), so the two builds' boundaries are at most half a
  // step apart; and a field thinner than that may slip between the probes
  // of one build and not the other's.
  const double step = 4.0 / steps;
  for (int j = 0; j <= steps; ++j) {
    const BoundaryTable& d = diagnostic.result.boundaries[j];
    const BoundaryTable& r = release.result.boundaries[j];
    for (int row = 1; row <= 2 * steps; ++row) {
      double lambda = -6 + 0.5 * step * (row - 0.5);
      if (field_at(d, lambda) == field_at(r, lambda)) continue;
      EXPECT_TRUE(near_boundary(d, lambda, step / 2) || near_boundary(r, lambda, step / 2))
          << "column " << j << " row " << row;
    }
  }

  // A field's height in a column then differs by at most one step (half a
  // step at each of its two boundaries), so its weight by at most one per
  // column.
  for (int m = 0; m < physics::kMechanismCount; ++m)
    EXPECT_NEAR(diagnostic.result.sums.sum_w[m], release.result.sums.sum_w[m], steps + 1.0)
        << physics::mechanism_plot_label(m);
  EXPECT_EQ(labels_drawn(diagnostic.screen.graphics), labels_drawn(release.screen.graphics));

  // Copper's fields as the book shows them, at 0.5 and 0.8 of the melting
  // point from the bottom of the axis up: diffusional flow (by boundary
  // diffusion at 0.5, volume diffusion at 0.8), power-law creep (core
  // diffusion controlled at 0.5 below obstacle glide; at 0.8 it reaches
  // up to drag), drag.
  using namespace physics;
  for (const MapRun* r : {&diagnostic, &release}) {
    EXPECT_EQ(field_order(r->result.boundaries[20]),
              (std::vector<MechanismId>{mech_boundary_diffusion, mech_power_law_ht, mech_power_law_lt,
                                        mech_obstacle_glide, mech_phonon_drag}));
    EXPECT_EQ(field_order(r->result.boundaries[32]),
              (std::vector<MechanismId>{mech_volume_diffusion, mech_power_law_ht, mech_phonon_drag}));
  }
}

std::vector<platform::LinePrimitive> thick_dashed(const platform::Graphics& g) {
  std::vector<platform::LinePrimitive> found;
  for (const auto& l : testing::lines(g))
    if (l.style == platform::LineStyle::dashed && l.width == platform::kThickWidth) found.push_back(l);
  return found;
}

TEST(CopperMap, AMapInsideOneFieldDrawsNoBoundaryAndNoLabel) {
  // Boundary diffusion covers 0.3..0.6 of the melting point at 1e-6..1e-5.
  MaterialDataSet data = shipped("COPPER");
  data.variables[material::v_kor_stn] = 10;
  data.variables[material::v_kor_t_low] = 0.3;
  data.variables[material::v_kor_t_high] = 0.6;
  data.variables[material::v_kor_sy_low] = 1e-6;
  data.variables[material::v_kor_sy_high] = 1e-5;

  for (ContourMethod method : {ContourMethod::scan, ContourMethod::track}) {
    MapRun r;
    run(r, data, method, true);
    std::vector<std::string> lines = lines_of(r.trace);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "No field boundaries at this temperature"), 11);
    EXPECT_EQ(r.trace.find("Boundary#"), std::string::npos);
    EXPECT_TRUE(thick_dashed(r.screen.graphics).empty());
    EXPECT_TRUE(labels_drawn(r.screen.graphics).empty());
    for (int m = 0; m < physics::kMechanismCount; ++m) EXPECT_EQ(r.result.sums.sum_w[m], 0);
    for (const BoundaryTable& column : r.result.boundaries)
      EXPECT_EQ(column.record[1].lo_mech, physics::mech_boundary_diffusion);
    if (method == ContourMethod::scan) {
      // No probes: the two ends and the ten steps of each of 11 columns.
      EXPECT_EQ(r.result.rate_evaluations, 11 * 12);
      EXPECT_NE(std::find(lines.begin(), lines.end(), "SRcount =132"), lines.end());
    }
  }
}

TEST(CopperMap, AStressLimitThatIsNotPositiveIsAnInvalidOperation) {
  for (double low : {0.0, -1e-3}) {
    MaterialDataSet data = shipped("COPPER");
    data.variables[material::v_kor_sy_low] = low;
    MapRun r;
    try {
      run(r, data, ContourMethod::track, false);
      ADD_FAILURE() << low << " drew a map";
    } catch (const platform::RuntimeError& error) {
      EXPECT_EQ(error.number, 207) << low;
    }
  }
}

TEST(CopperMap, EscEndsTheRunAfterTheColumnAndTheMapIsFinished) {
  MaterialDataSet data = shipped("COPPER");
  MapRun r;
  QueuedKeyboard keyboard({27});
  run(r, data, ContourMethod::scan, true, keyboard, false);
  EXPECT_TRUE(r.result.aborted);
  EXPECT_EQ(r.result.columns, 1);
  EXPECT_EQ(keyboard.left(), 0u);
  std::vector<std::string> lines = lines_of(r.trace);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[c]   LgCntr    C'mark     stress    rate        visible field"), 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SRcount =" + std::to_string(r.result.rate_evaluations)), lines.end());
  const platform::Graphics& g = r.screen.graphics;
  EXPECT_EQ(testing::texts_reading(g, "    CONTOURS     ").size(), 1u);
  EXPECT_EQ(testing::texts_reading(g, "COPPER").size(), 1u) << "the information box, drawn again";
}

}  // namespace
}  // namespace map
