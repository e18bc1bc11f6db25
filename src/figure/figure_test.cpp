// The figure of every shipped material, both map kinds: its fields agree
// with the physics, cover the plot once, its labels keep clear of each
// other and of the boundaries, and its SVG has the structure editors rely on.
#include <expat.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <map>
#include <random>
#include <set>

#include "figure/figure_files.h"
#include "figure/layout.h"
#include "figure/svg_canvas.h"
#include "map/grid.h"
#include "map/map_figure.h"
#include "map/rate_field.h"
#include "map/shipped_data.h"
#include "physics/rates.h"

namespace figure {
namespace {

using map::testing::shipped;
using map::testing::shipped_names;

// The geometry and layout as FigureMaker makes them, but with no points and with the material name
// taken as given.
struct Built {
  map::MapFigure geometry;
  FigureLayout layout;
};

// Uses the shipped data set, its prepared physics and the default page.
Built build(const std::string& name, bool rate_map) {
  const material::MaterialDataSet data = shipped(name);
  const physics::MapConstants physics = physics::prepare_material(data);
  Built b;
  b.geometry = rate_map ? map::rate_map_figure(data, physics) : map::stress_map_figure(data, physics);
  b.geometry.material = name;
  b.layout = lay_out_figure(b.geometry, FigureOptions{});
  return b;
}

// Winding number of the rings about a point (non-zero: inside).
int winding(const std::vector<std::vector<map::PlanePoint>>& rings, map::PlanePoint p) {
  // Counts crossings of a ray from p towards +x: an edge going up with p on its left adds one, an
  // edge going down with p on its right takes one away. Because the y test is half-open, a vertex
  // on the ray counts once. For example, the square (0,0),(1,0),(1,1),(0,1) about (0.5,0.5): the
  // edge at x = 1 goes up with side 0.5 and adds one, the edge at x = 0 goes down with side 0.5
  // and adds nothing, so w = 1. All rings add into one count, so a ring wound the other way inside
  // another cancels it.
  int w = 0;
  for (const auto& ring : rings)
    for (size_t k = 0; k < ring.size(); ++k) {
      const map::PlanePoint a = ring[k], b = ring[(k + 1) % ring.size()];
      const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (a.y <= p.y && b.y > p.y && side > 0) ++w;
      if (a.y > p.y && b.y <= p.y && side < 0) --w;
    }
  return w;
}

double segment_distance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
  // p is projected onto the line, and s, clamped to [0,1], keeps the nearest point on the segment.
  // A segment of zero length measures to a. For example, a = (0,0), b = (2,0), p = (3,1) gives s =
  // 1.5, clamped to 1, so the distance is √2.
  const double s = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0;
  return std::hypot(p.x - a.x - s * dx, p.y - a.y - s * dy);
}

double distance_to_boundaries(const Built& b, Point p) {
  // Stays 1e9 when there are no boundaries, so every point then counts as clear.
  double best = 1e9;
  for (const map::FieldBoundary& line : b.geometry.boundaries)
    for (size_t k = 1; k < line.points.size(); ++k)
      best = std::min(best, segment_distance(p, to_page(b.layout, b.geometry, line.points[k - 1]),
                                             to_page(b.layout, b.geometry, line.points[k])));
  return best;
}

// The field the physics gives at a point of the plot.
class Truth {
 public:
  Truth(const std::string& name, bool rate_map)
      : data_(shipped(name)), map_(physics::prepare_material(data_)), rate_map_(rate_map) {
    // rate_floor is set on map_ before prepare_nodes reads map_. The stress branch takes its floor
    // from the ordinary grid.
    if (rate_map) {
      grid_ = map::make_rate_grid(data_);
      map_.rate_floor = grid_.rate_floor;
      nodes_ = map::prepare_nodes(grid_, map_);
    } else {
      map_.rate_floor = map::make_grid(data_).rate_floor;
    }
  }
  int field(double x, double y) {
    // Stress map: x is the homologous temperature, and the dominant mechanism at stress y is the
    // field.
    if (!rate_map_) return physics::mechanism_rates(map_, physics::prepare_temperature(map_, x), y).dominant;
    map::PhysicsTemperatureLine line(map_, nodes_, x);
    map::NodeRates rates;
    map::sample_nodes(grid_, line, rates);
    // Rate map: the rates along the line at x are searched for y. Points beyond the grid's range
    // get their own field numbers, as the figure does.
    const map::RatePoint p = map::find_temperature(grid_, rates, line, y);
    if (p.side == map::RangeSide::above) return map::kFieldAboveRange;
    if (p.side == map::RangeSide::below) return map::kFieldBelowRange;
    return p.mech;
  }

 private:
  // Declared before map_, so it is initialised first and map_'s initialiser can read it.
  material::MaterialDataSet data_;
  physics::MapConstants map_;
  bool rate_map_;
  map::RateGrid grid_;
  std::vector<physics::TemperatureConstants> nodes_;
};

struct Kind {
  const char* what;
  bool rate_map;
};
// Each test runs over both map kinds.
const Kind kKinds[] = {{"stress/temperature", false}, {"strain-rate/stress", true}};

TEST(FigureGeometry, EveryPointClearOfTheBoundariesLiesInOneFieldTheOneThePhysicsGives) {
  for (const Kind& kind : kKinds)
    for (const std::string& name : shipped_names()) {
      const Built b = build(name, kind.rate_map);
      Truth truth(name, kind.rate_map);
      const double line_width = b.layout.boundary_width;
      // A fixed seed makes the sampled points the same on every run.
      std::mt19937 random(7);
      std::uniform_real_distribution<double> u(0, 1);
      int checked = 0, wrong = 0, uncovered = 0;
      // Up to 5000 tries to find 1000 clear points; the EXPECT_GE below reports when boundaries
      // crowd out too many.
      for (int tries = 0; checked < 1000 && tries < 5000; ++tries) {
        const map::PlanePoint p{b.geometry.x_min + u(random) * (b.geometry.x_max - b.geometry.x_min),
                                b.geometry.y_min + u(random) * (b.geometry.y_max - b.geometry.y_min)};
        // A point within a line width of a boundary lies under the drawn line, so it is skipped
        // rather than judged.
        if (distance_to_boundaries(b, to_page(b.layout, b.geometry, p)) <= line_width) continue;
        ++checked;
        int inside = 0, field = -1;
        for (const map::FieldOutline& o : b.geometry.fields)
          if (winding(o.rings, p) != 0) ++inside, field = o.field;
        if (inside != 1) ++uncovered;
        if (field != truth.field(p.x, p.y)) ++wrong;
      }
      EXPECT_GE(checked, 1000) << name << ", " << kind.what;
      EXPECT_EQ(uncovered, 0) << name << ", " << kind.what << ": points in no field or in two";
      EXPECT_EQ(wrong, 0) << name << ", " << kind.what << ": points in another field than the physics gives";
    }
}

TEST(FigureLayout, LabelsOverlapNothingAndCrossNoBoundary) {
  for (const Kind& kind : kKinds)
    for (const std::string& name : shipped_names()) {
      const Built b = build(name, kind.rate_map);
      struct Text {
        std::string what;
        LabelBox box;
        // Without this exemption, a label on a contour with no room between boundaries would
        // always fail the crossing check.
        bool squeezed;  // may cross a boundary: its line has no room between them
      };
      std::vector<Text> boxes;
      for (const FieldName& n : b.layout.field_names) boxes.push_back({n.text.lines[0], n.text.box, false});
      for (const ContourLabel& l : b.layout.contour_labels) boxes.push_back({l.text.lines[0], l.text.box, l.squeezed});
      for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j)
          EXPECT_FALSE(boxes_overlap(boxes[i].box, boxes[j].box))
              << name << ", " << kind.what << ": " << boxes[i].what << " and " << boxes[j].what;
        if (!boxes[i].squeezed) {
          for (const map::FieldBoundary& line : b.geometry.boundaries)
            for (size_t k = 1; k < line.points.size(); ++k)
              ASSERT_FALSE(box_crosses_segment(boxes[i].box, to_page(b.layout, b.geometry, line.points[k - 1]),
                                               to_page(b.layout, b.geometry, line.points[k])))
                  << name << ", " << kind.what << ": " << boxes[i].what << " crosses a boundary";
        }
        EXPECT_TRUE(box_inside(boxes[i].box, b.layout.plot)) << name << ": " << boxes[i].what;
      }
      // Every contour level is labelled, and every field shown is in the key.
      std::set<double> levels, labelled;
      for (const map::FigureContour& c : b.geometry.contours) levels.insert(c.value);
      // Each label's contour index is mapped to its level. Equal sets mean every level has at
      // least one label and no label names a level that is not drawn.
      for (const ContourLabel& l : b.layout.contour_labels) labelled.insert(b.geometry.contours[l.contour].value);
      EXPECT_EQ(labelled, levels) << name << ", " << kind.what;
      // Each key entry is for a field, so the key cannot hold more entries than there are fields.
      EXPECT_LE(b.layout.key.size(), b.geometry.fields.size()) << name << ", " << kind.what;
      for (const FieldName& n : b.layout.field_names)
        EXPECT_TRUE(std::any_of(b.layout.key.begin(), b.layout.key.end(), [&](const KeyEntry& e) { return e.field == n.field; }))
            << name << ", " << kind.what << ": " << n.text.lines[0] << " named but not in the key";
    }
}

// Measured points, a tight cluster among them: no name or number covers a
// marker, and the points' labels keep clear of every other text, some of
// them off their markers on a leader line.
TEST(FigureLayout, MeasuredPointsKeepTheirMarkersAndLabelsClear) {
  Built b = build("COPPER", false);
  for (int i = 0; i < 12; ++i) {
    map::MapPoint p;
    // Points 0 to 7 form a tight cluster, two rows of four 0.008 apart in x and 0.05 in y. Points
    // 8 to 11 lie spread along y = −2.5, at x from 0.2 to 0.65.
    p.at = i < 8 ? map::PlanePoint{0.6 + 0.008 * (i % 4), -3.5 + 0.05 * (i / 4)}
                 : map::PlanePoint{0.2 + 0.15 * (i - 8), -2.5};
    p.label = "−" + std::to_string(i) + ".5";
    p.line = i + 2;
    // Point 9 is at another grain size and point 10 is not measured. These are the two checked
    // below to come out hollow.
    p.other_grain_size = i == 9;
    p.measured = i != 10;
    b.geometry.points.push_back(p);
  }
  b.layout = lay_out_figure(b.geometry, FigureOptions{});
  ASSERT_EQ(b.layout.point_marks.size(), 12u);
  std::vector<LabelBox> texts;
  for (const FieldName& n : b.layout.field_names) texts.push_back(n.text.box);
  for (const ContourLabel& l : b.layout.contour_labels) texts.push_back(l.text.box);
  bool leaders = false;
  for (const PointMark& m : b.layout.point_marks) {
    // The marker as a box of side twice its radius, centred on the point.
    const LabelBox marker{m.at, 2 * m.radius, 2 * m.radius, 0};
    for (const LabelBox& t : texts) EXPECT_FALSE(boxes_overlap(marker, t)) << "point on line " << m.line;
    ASSERT_TRUE(m.label);
    EXPECT_TRUE(box_inside(m.label->box, b.layout.plot)) << m.label->lines[0];
    leaders = leaders || m.leader;
  }
  for (const PointMark& m : b.layout.point_marks) {
    // Each label is checked against names, contour labels and the point labels before it, then
    // added, so each pair is tested once and no label is tested against itself.
    for (const LabelBox& t : texts) EXPECT_FALSE(boxes_overlap(m.label->box, t)) << m.label->lines[0];
    // Includes the label's own marker.
    for (const PointMark& other : b.layout.point_marks)
      EXPECT_FALSE(boxes_overlap(m.label->box, {other.at, 2 * other.radius, 2 * other.radius, 0}))
          << m.label->lines[0] << " over the point on line " << other.line;
    texts.push_back(m.label->box);
  }
  // The cluster leaves no room beside some markers, so at least one label must go on a leader
  // line.
  EXPECT_TRUE(leaders);
  EXPECT_EQ(b.layout.point_marks[9].filled || b.layout.point_marks[10].filled, false);
  std::vector<KeyMark> marks;
  for (const KeyEntry& e : b.layout.key)
    if (e.mark != KeyMark::swatch) marks.push_back(e.mark);
  // Besides the field swatches, the key must hold one filled point mark and then two hollow ones.
  EXPECT_EQ(marks, (std::vector<KeyMark>{KeyMark::filled_point, KeyMark::hollow_point, KeyMark::hollow_point}));
}

// Points spread over the stress map of copper, each labelled.
std::vector<map::MapPoint> spread_points(const map::MapFigure& figure, size_t count) {
  // Same seed as above, so the spread is repeatable. Labels cycle through ten texts, and line
  // numbers start at 2.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(figure.x_min, figure.x_max), y(figure.y_min, figure.y_max);
  std::vector<map::MapPoint> points(count);
  for (size_t k = 0; k < count; ++k) {
    points[k].at = {x(random), y(random)};
    points[k].label = "−" + std::to_string(k % 10) + ".5";
    points[k].line = static_cast<int>(k) + 2;
  }
  return points;
}

// Placing the labels of many points takes time in proportion to their
// number, not its square: ten thousand points spread over the map take
// some twenty times what the figure without them takes (each the best of
// two runs), not a thousand times.
TEST(FigureLayout, ManyPointsTakeTimeInProportionToTheirNumber) {
  Built b = build("COPPER", false);
  auto seconds = [&](size_t count) {
    b.geometry.points = spread_points(b.geometry, count);
    double best = 1e9;
    // Taking the best of two runs damps out noise from other load on the machine.
    for (int run = 0; run < 2; ++run) {
      const auto start = std::chrono::steady_clock::now();
      const FigureLayout layout = lay_out_figure(b.geometry, FigureOptions{});
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      EXPECT_EQ(layout.point_marks.size(), count);
    }
    return best;
  };
  const double none = seconds(0), many = seconds(10000);
  std::printf("no points: %.3f s, 10000: %.3f s\n", none, many);
  // The bound of 100 times is looser than the twentyfold expected, yet far below the thousandfold
  // that a square law would give.
  EXPECT_LT(many, 100 * none);
}

// Axis ends a map can mean, up to their limits, and those it cannot.
TEST(FigureGeometry, AxisEndsBeyondAnyMapAreRefused) {
  // NaN must be refused as well, since every comparison with it is false.
  const double nan = std::nan("");
  const struct {
    const char* what;
    int variable;
    double value;
    bool rate_map;
    const char* refused;  // the key named, nullptr when taken
  } cases[] = {
      {"T/Tm from 0", material::v_kor_t_low, 0, false, nullptr},
      {"T/Tm to 10", material::v_kor_t_high, 10, false, nullptr},
      {"T/Tm to 10.5", material::v_kor_t_high, 10.5, false, "KorT+"},
      {"T/Tm from below 0 K", material::v_kor_t_low, -0.01, false, "KorT-"},
      {"T/Tm to NaN", material::v_kor_t_high, nan, false, "KorT+"},
      {"stress from 1e-40", material::v_kor_sy_low, 1e-40, false, nullptr},
      {"stress from 1e-41", material::v_kor_sy_low, 1e-41, false, "KorSy-"},
      {"stress to 11", material::v_kor_sy_high, 11, true, "KorSy+"},
      {"stress from 0, the map's own invalid operation", material::v_kor_sy_low, 0, false, nullptr},
      {"rates to 1e40", material::v_kor_r_high, 1e40, true, nullptr},
      {"rates from 0", material::v_kor_r_low, 0, true, "KorR-"},
      {"rates to 1e300", material::v_kor_r_high, 1e300, true, "KorR+"},
      {"rates to 1e300, not on the stress/temperature map", material::v_kor_r_high, 1e300, false, nullptr},
  };
  for (const auto& c : cases) {
    material::MaterialDataSet data = shipped("COPPER");
    // Only the one variable changes; the rest of copper's data stays as shipped.
    data.variables[static_cast<size_t>(c.variable)] = c.value;
    const std::optional<map::AxisRefusal> refusal = map::refused_axis(data, c.rate_map);
    // When nothing is refused, the expected key is "", so both kinds of result compare as strings.
    EXPECT_EQ(refusal ? refusal->key : "", c.refused ? c.refused : "") << c.what;
  }
}

// A PNG figure up to 1024 MB and 32767 pixels a side, and none larger.
TEST(FigureOptions, PngFiguresWithinMemory) {
  const struct {
    FigureOptions options;
    bool refused;
  } cases[] = {
      {{160, 120, 300}, false},
      {{1000, 1000, 300}, false},   // 11811 pixels a side, 532 MB
      {{440, 440, 1500}, true},     // 25984 a side, 2576 MB
      {{1000, 80, 900}, true},      // 35433 x 2835: too wide
      {{346, 346, 2400}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!png_size_refusal(c.options).empty(), c.refused)
        << c.options.width << "x" << c.options.height << " at " << c.options.dpi;
}

// What the SVG's structure holds, read back with an XML parser.
struct SvgRead {
  // Ids of every group seen.
  std::set<std::string> groups;
  std::map<std::string, std::string> fields_attributes;
  int field_paths = 0, bad_field_paths = 0, contour_paths = 0, texts = 0;
  // Each open g carries its id, or its parent's when it has none, so paths in unnamed groups still
  // count under fields or contours.
  std::vector<std::string> group_stack;
  // All character data in the document, run together.
  std::string text;
};

void XMLCALL on_start(void* data, const char* element, const char** attributes) {
  SvgRead& r = *static_cast<SvgRead*>(data);
  std::map<std::string, std::string> a;
  // Expat passes attributes as name, value pairs in one array that ends in a null.
  for (int k = 0; attributes[k]; k += 2) a[attributes[k]] = attributes[k + 1];
  const std::string name = element;
  const std::string group = r.group_stack.empty() ? "" : r.group_stack.back();
  if (name == "g") {
    r.group_stack.push_back(a.count("id") ? a["id"] : group);
    if (a.count("id")) r.groups.insert(a["id"]);
    if (a["id"] == "fields") r.fields_attributes = a;
  } else if (name == "path" && group == "fields") {
    ++r.field_paths;
    // A field path must name its mechanism, and its d may hold only M, L and Z commands with plain
    // numbers.
    if (!a.count("data-mechanism") || a["d"].find_first_not_of("MLZ0123456789.- ") != std::string::npos)
      ++r.bad_field_paths;
  } else if (name == "path" && group == "contours") {
    // Adds one for each contour path that carries its rate or temperature.
    r.contour_paths += a.count("data-rate") || a.count("data-temperature");
  } else if (name == "text") {
    ++r.texts;
  }
}

void XMLCALL on_end(void* data, const char* element) {
  SvgRead& r = *static_cast<SvgRead*>(data);
  // Each g end pops what its start pushed, keeping the stack level with the nesting.
  if (std::string(element) == "g") r.group_stack.pop_back();
}

void XMLCALL on_text(void* data, const char* text, int length) {
  // Expat may hand over one text in several pieces; appending rejoins them.
  static_cast<SvgRead*>(data)->text.append(text, static_cast<size_t>(length));
}

TEST(FigureSvg, HasTheNamedGroupsAndTheirAttributesForEditors) {
  for (const Kind& kind : kKinds) {
    const Built b = build("COPPER", kind.rate_map);
    SvgCanvas canvas(b.layout.page.width, b.layout.page.height);
    draw_figure(b.geometry, b.layout, canvas);
    const std::string svg = canvas.finish();
    // The SVG is also kept in the test output directory for inspection.
    std::ofstream(std::string(FIGURE_TEST_OUTPUT_DIR) + "/copper_" + (kind.rate_map ? "rate_" : "") + "figure.svg")
        << svg;

    SvgRead read;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &read);
    XML_SetElementHandler(parser, on_start, on_end);
    XML_SetCharacterDataHandler(parser, on_text);
    // The final argument of 1 tells Expat this is the whole document.
    ASSERT_EQ(XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1), XML_STATUS_OK)
        << kind.what << ": " << XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);

    for (const char* id : {"axes", "fields", "boundaries", "contours", "labels", "key"})
      EXPECT_TRUE(read.groups.count(id)) << kind.what << ": no group " << id;
    const auto& f = read.fields_attributes;
    EXPECT_EQ(f.at("data-x-axis"), kind.rate_map ? "log10_sigma_over_mu" : "t_over_tm");
    EXPECT_EQ(f.at("data-y-axis"), kind.rate_map ? "log10_strain_rate" : "log10_sigma_over_mu");
    for (const char* key : {"data-x-range", "data-y-range", "data-plot-box"}) EXPECT_TRUE(f.count(key)) << key;
    // One path per field outline.
    EXPECT_EQ(read.field_paths, static_cast<int>(b.geometry.fields.size())) << kind.what;
    EXPECT_EQ(read.bad_field_paths, 0) << kind.what;
    EXPECT_GT(read.contour_paths, 0) << kind.what;
    EXPECT_NE(read.text.find("COPPER, d = 100 µm"), std::string::npos) << kind.what;
    EXPECT_NE(read.text.find(kind.rate_map ? "Shear strain rate" : "Homologous temperature"), std::string::npos);
  }
}

// The text of a PDF as pdftotext reads it; nothing when poppler's tools
// are missing.
std::optional<std::string> pdf_text(const std::string& file) {
  // command -v finds whether pdftotext is on the path without running it.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return std::nullopt;
  // -raw keeps the text in drawing order, and "-" sends it to standard output. The file name is
  // single-quoted for the shell.
  FILE* pipe = popen(("pdftotext -raw '" + file + "' -").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}

TEST(FigurePdf, HoldsTheTitlesTheMaterialAndEveryFieldNamePlaced) {
  for (const Kind& kind : kKinds) {
    const material::MaterialDataSet data = shipped("TUNGSTEN");
    // The whole file path is tested: FigureMaker computes, lays out and writes the PDF.
    FigureMaker maker(data, physics::prepare_material(data), kind.rate_map ? MapKind::rate : MapKind::stress,
                      "TUNGSTEN", FigureOptions{});
    const std::string file = std::string(FIGURE_TEST_OUTPUT_DIR) + "/tungsten_" + (kind.rate_map ? "rate_" : "") + "figure.pdf";
    std::string error;
    ASSERT_TRUE(maker.write(file, error)) << error;
    const std::optional<std::string> text = pdf_text(file);
    // The PDF is written and checked before this point, so only the reading back is skipped.
    if (!text) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Built again only to learn which field names the layout placed.
    const Built b = build("TUNGSTEN", kind.rate_map);
    std::vector<std::string> wanted = {"TUNGSTEN, d = 100 µm", "Normalised shear stress", "Shear stress at 300 K (MPa)"};
    wanted.push_back(kind.rate_map ? "Shear strain rate" : "Homologous temperature");
    // Only the stress/temperature map has a temperature axis in °C.
    if (!kind.rate_map) wanted.push_back("Temperature (°C)");
    for (const FieldName& n : b.layout.field_names)
      for (const std::string& line : n.text.lines) wanted.push_back(line);
    // Turned texts come out a character a line: compare without blanks.
    auto solid = [](std::string t) {
      std::erase_if(t, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
      return t;
    };
    for (const std::string& w : wanted) EXPECT_NE(solid(*text).find(solid(w)), std::string::npos) << kind.what << ": " << w;
  }
}

}  // namespace
}  // namespace figure
