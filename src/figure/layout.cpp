#include "figure/layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <queue>

#include "figure/text_metrics.h"
#include "physics/mechanisms.h"

namespace figure {
namespace {

// Text sizes (pt) and lengths (mm) at scale 1, a page of 160 x 120 mm.
constexpr double kTitleSize = 10;
constexpr double kTickSize = 7.5;
constexpr double kAxisTitleSize = 8.5;
constexpr double kFieldSize = 8;
constexpr double kContourSize = 6.5;
constexpr double kKeySize = 7;
constexpr double kPointSize = 6;      // a measured point's label
constexpr double kPointRadius = 0.8;  // mm, its marker
constexpr double kMajorTick = 1.5;
constexpr double kMinorTick = 0.8;
constexpr double kBoundaryWidth = 0.45;
constexpr double kGap = 1.2;  // between a tick and its number, a number and the title

constexpr double kDegree = std::numbers::pi / 180;

// The most ticks of a linear axis, and of decades on a log10 axis: a
// longer axis has them at a coarser step. Decades beyond kFarthestDecade
// are beyond any number a double holds.
constexpr double kMostTicks = 60;
constexpr double kMostDecades = 30;
constexpr double kFarthestDecade = 400;

const char* const kSuperscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", std::abs(value) < 1e-9 ? 0.0 : value);
  return text;
}

// ---- geometry of turned boxes --------------------------------------------

struct Frame {
  Point u, v;  // along the text and down its height, on the page
};

Frame frame_of(double angle) {
  const double c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
  return {{c, -s}, {s, c}};
}

std::array<Point, 4> corners(const LabelBox& b) {
  const Frame f = frame_of(b.angle);
  std::array<Point, 4> out;
  const double su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
  for (int k = 0; k < 4; ++k)
    out[static_cast<size_t>(k)] = {b.centre.x + su[k] * f.u.x * b.width / 2 + sv[k] * f.v.x * b.height / 2,
                                   b.centre.y + su[k] * f.u.y * b.width / 2 + sv[k] * f.v.y * b.height / 2};
  return out;
}

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

template <size_t N>
std::pair<double, double> project(const std::array<Point, N>& points, Point axis) {
  double lo = dot(points[0], axis), hi = lo;
  for (Point p : points) {
    lo = std::min(lo, dot(p, axis));
    hi = std::max(hi, dot(p, axis));
  }
  return {lo, hi};
}

template <size_t N, size_t M>
bool separated(const std::array<Point, N>& a, const std::array<Point, M>& b, Point axis) {
  auto [alo, ahi] = project(a, axis);
  auto [blo, bhi] = project(b, axis);
  return ahi <= blo || bhi <= alo;
}

}  // namespace

bool boxes_overlap(const LabelBox& a, const LabelBox& b) {
  const auto ca = corners(a), cb = corners(b);
  const Frame fa = frame_of(a.angle), fb = frame_of(b.angle);
  for (Point axis : {fa.u, fa.v, fb.u, fb.v})
    if (separated(ca, cb, axis)) return false;
  return true;
}

bool box_crosses_segment(const LabelBox& box, Point a, Point b) {
  const auto cb = corners(box);
  const std::array<Point, 2> seg = {a, b};
  const Frame f = frame_of(box.angle);
  const Point normal{-(b.y - a.y), b.x - a.x};
  for (Point axis : {f.u, f.v, normal})
    if (separated(cb, seg, axis)) return false;
  return true;
}

bool box_inside(const LabelBox& box, const Box& area) {
  for (Point p : corners(box))
    if (p.x < area.x || p.x > area.x + area.width || p.y < area.y || p.y > area.y + area.height) return false;
  return true;
}

// ---- ticks and texts -------------------------------------------------------

std::vector<Tick> linear_ticks(double from, double to, double minor, double major) {
  std::vector<Tick> ticks;
  if (!std::isfinite(from) || !std::isfinite(to) || !(minor > 0) || !(major > 0) || to < from) return ticks;
  while ((to - from) / minor > kMostTicks) minor *= 10, major *= 10;
  for (long k = std::lround(std::ceil(from / minor - 1e-9)); k * minor <= to + 1e-9; ++k) {
    const double at = k * minor;
    const double r = std::remainder(at, major);
    const bool numbered = std::abs(r) < 1e-9;
    ticks.push_back({at, numbered ? number_text(at) : "", numbered});
  }
  return ticks;
}

std::string power_of_ten(int exponent) {
  std::string text = "10";
  if (exponent < 0) text += "⁻";
  // The magnitude unsigned, so that the most negative exponent has one too.
  const unsigned magnitude = exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
  for (char c : std::to_string(magnitude)) text += kSuperscripts[c - '0'];
  return text;
}

namespace {

// Every how many decades an axis of `span` decades has a tick: 1, 2, 5,
// 10, 20 ... so that it has at most kMostDecades.
int decade_step(double span) {
  for (int decade = 1;; decade *= 10)
    for (int step : {1, 2, 5})
      if (span / (step * decade) <= kMostDecades) return step * decade;
}

// The decades of a log10 axis of another unit, whose axis value is
// log10(value) + offset, with 2..9 between; `label(e, thinned)` writes a
// decade's number, `thinned` when a long axis has a tick every few decades
// only (and none between). No ticks on an axis that is no range of numbers.
template <class Label>
std::vector<Tick> decades(double from, double to, double offset, Label label) {
  std::vector<Tick> ticks;
  const double lo = std::floor(from - offset), hi = std::ceil(to - offset);
  if (!std::isfinite(lo) || !std::isfinite(hi) || hi < lo || std::abs(lo) > kFarthestDecade ||
      std::abs(hi) > kFarthestDecade)
    return ticks;
  const int step = decade_step(hi - lo);
  const int first = static_cast<int>(std::ceil(lo / step)) * step;
  for (int e = first; e <= static_cast<int>(hi); e += step)
    for (int k = 1; k <= (step == 1 ? 9 : 1); ++k) {
      const double at = e + std::log10(k) + offset;
      if (at < from - 1e-9 || at > to + 1e-9) continue;
      ticks.push_back({at, k == 1 ? label(e, step > 1) : "", k == 1});
    }
  return ticks;
}

}  // namespace

std::vector<Tick> decade_ticks(double from, double to, int every) {
  return decades(from, to, 0, [&](int e, bool thinned) { return thinned || e % every == 0 ? power_of_ten(e) : ""; });
}

std::vector<Tick> scaled_decade_ticks(double from, double to, double offset) {
  return decades(from, to, offset,
                 [](int e, bool) { return e >= -3 && e <= 4 ? number_text(std::pow(10.0, e)) : power_of_ten(e); });
}

std::vector<Tick> celsius_ticks(double from, double to, double t_melt) {
  std::vector<Tick> ticks;
  const double lo = from * t_melt - 273.15, hi = to * t_melt - 273.15;
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(t_melt > 0) || hi < lo) return ticks;
  // 1, 2, 5, 10, 20, 25, 50, 100 ... degrees: at most seven steps.
  double step = 1;
  for (double decade = 1; (hi - lo) / step > 7; decade *= 10)
    for (double s : {1.0, 2.0, 2.5, 5.0})
      if ((hi - lo) / step > 7 && s * decade > step && (s != 2.5 || decade >= 10)) step = s * decade;
  for (double c = std::ceil(lo / step) * step; c <= hi + 1e-9; c += step)
    if (c + 273.15 >= 0) ticks.push_back({(c + 273.15) / t_melt, number_text(c), true});
  return ticks;
}

std::string rate_text(double rate) {
  if (!(rate > 0) || !std::isfinite(rate)) return number_text(rate) + " s⁻¹";
  int e = static_cast<int>(std::floor(std::log10(rate) + 1e-9));
  double mantissa = rate / std::pow(10.0, e);
  if (mantissa >= 9.995) {
    mantissa /= 10;
    ++e;
  }
  std::string text;
  if (std::abs(mantissa - 1) > 5e-3) {
    char m[16];
    std::snprintf(m, sizeof m, "%.2g", mantissa);
    text = std::string(m) + "×";
  }
  return text + power_of_ten(e) + " s⁻¹";
}

namespace {

struct FieldTexts {
  int field;
  const char* name;
  const char* short_name;
  Colour colour;
};

Colour hex(unsigned rgb) { return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0}; }

// Paul Tol's "light" qualitative scheme, readable by colour-blind readers
// and light enough for black lines and text; the elastic field white, the
// points outside the temperature range pale grey.
const FieldTexts kFieldTexts[] = {
    {physics::mech_boundary_diffusion, "Boundary diffusion", "Bdy. diffusion", hex(0x77AADD)},
    {physics::mech_volume_diffusion, "Lattice diffusion", "Lat. diffusion", hex(0x99DDFF)},
    {physics::mech_power_law_ht, "Power-law creep", "P-L creep", hex(0xEEDD88)},
    {physics::mech_power_law_lt, "Power-law creep (core diffusion)", "P-L creep (core)", hex(0xBBCC33)},
    {physics::mech_obstacle_glide, "Obstacle-controlled glide", "Obstacle glide", hex(0xEE8866)},
    {physics::mech_lattice_glide, "Lattice-resistance glide", "Lattice glide", hex(0xFFAABB)},
    {physics::mech_phonon_drag, "Phonon drag", "Drag", hex(0x44BB99)},
    {physics::mech_relativistic_drag, "Relativistic drag", "Rel. drag", hex(0xAAAA00)},
    {physics::mech_recrystallisation, "Dynamic recrystallisation", "Recryst.", hex(0xDDDDDD)},
    {physics::mech_elastic, "Elastic", "Elastic", hex(0xFFFFFF)},
    {map::kFieldAboveRange, "", "", hex(0xDDDDDD)},
    {map::kFieldBelowRange, "", "", hex(0xDDDDDD)},
};

const FieldTexts* texts_of(int field) {
  for (const FieldTexts& t : kFieldTexts)
    if (t.field == field) return &t;
  return nullptr;
}

std::string range_end_text(bool above, const map::MapFigure& f) {
  const double t = above ? f.t_max : f.t_min;
  if (above && std::abs(t - 1) < 1e-9) return "above Tₘ";
  if (!above && t <= 0) return "below 0 K";
  return std::string(above ? "above " : "below ") + number_text(std::round(t * f.t_melt)) + " K";
}

}  // namespace

std::string field_name(int field, const map::MapFigure& figure) {
  if (field == map::kFieldAboveRange || field == map::kFieldBelowRange)
    return range_end_text(field == map::kFieldAboveRange, figure);
  const FieldTexts* t = texts_of(field);
  return t ? t->name : "Unknown";
}

std::string short_field_name(int field, const map::MapFigure& figure) {
  if (field == map::kFieldAboveRange || field == map::kFieldBelowRange) return field_name(field, figure);
  const FieldTexts* t = texts_of(field);
  return t ? t->short_name : "?";
}

std::string field_data_label(int field) {
  if (field == map::kFieldAboveRange) return "ABOVE-RANGE";
  if (field == map::kFieldBelowRange) return "BELOW-RANGE";
  return std::string(physics::mechanism_plot_label(field));
}

Colour field_colour(int field) {
  const FieldTexts* t = texts_of(field);
  return t ? t->colour : hex(0xDDDDDD);
}

// ---- placing labels --------------------------------------------------------

namespace {

// The outline's extent along the page's axes.
struct Extent {
  double x0, y0, x1, y1;
  bool meets(const Extent& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

Extent extent_of(const LabelBox& box) {
  const auto c = corners(box);
  Extent e{c[0].x, c[0].y, c[0].x, c[0].y};
  for (Point p : c) e = {std::min(e.x0, p.x), std::min(e.y0, p.y), std::max(e.x1, p.x), std::max(e.y1, p.y)};
  return e;
}

Extent extent_of(Point a, Point b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}; }

// Things on the page (by number) filed by the squares of the plot they
// cover, so that a label is tested against those near it alone: the work
// of placing grows with the number of labels, not with its square.
// Anything beyond the plot is filed in its edge squares.
class PageSquares {
 public:
  explicit PageSquares(const Box& area) : area_(area) {
    columns_ = std::clamp(static_cast<int>(area.width / kSquare) + 1, 1, kMostColumns);
    rows_ = std::clamp(static_cast<int>(area.height / kSquare) + 1, 1, kMostColumns);
    squares_.resize(static_cast<size_t>(columns_ * rows_));
  }
  void file(size_t id, const Extent& e) {
    for_squares(e, [&](std::vector<size_t>& square) { square.push_back(id); });
  }
  // Calls `f(id)` once for each thing filed in a square that `e` covers,
  // until it returns true; whether it did.
  template <class F>
  bool any_near(const Extent& e, F f) {
    bool hit = false;
    ++stamp_;
    for_squares(e, [&](std::vector<size_t>& square) {
      for (size_t id : square) {
        if (hit) return;
        if (seen_.size() <= id) seen_.resize(id + 1, 0);
        if (seen_[id] == stamp_) continue;
        seen_[id] = stamp_;
        hit = f(id);
      }
    });
    return hit;
  }

 private:
  static constexpr double kSquare = 4;  // mm
  static constexpr int kMostColumns = 1000;
  template <class F>
  void for_squares(const Extent& e, F f) {
    auto col = [&](double x) { return std::clamp(static_cast<int>(std::floor((x - area_.x) / kSquare)), 0, columns_ - 1); };
    auto row = [&](double y) { return std::clamp(static_cast<int>(std::floor((y - area_.y) / kSquare)), 0, rows_ - 1); };
    if (!(e.x0 <= e.x1) || !(e.y0 <= e.y1)) return;
    for (int r = row(e.y0); r <= row(e.y1); ++r)
      for (int c = col(e.x0); c <= col(e.x1); ++c) f(squares_[static_cast<size_t>(r * columns_ + c)]);
  }
  Box area_;
  int columns_ = 1, rows_ = 1;
  std::vector<std::vector<size_t>> squares_;
  std::vector<unsigned> seen_;
  unsigned stamp_ = 0;
};

// Segments of lines, each of an owner, for quick tests of a label against
// every line near it.
class SegmentIndex {
 public:
  explicit SegmentIndex(const Box& area) : squares_(area) {}
  void add(Point a, Point b, int owner) {
    squares_.file(segments_.size(), extent_of(a, b));
    segments_.push_back({a, b, owner});
  }
  void add_line(const Polyline& line, int owner) {
    for (size_t k = 1; k < line.size(); ++k) add(line[k - 1], line[k], owner);
  }
  // Whether the box crosses a segment of another owner than `except`.
  bool crosses(const LabelBox& box, int except = -1) {
    return squares_.any_near(extent_of(box), [&](size_t id) {
      const Entry& e = segments_[id];
      return e.owner != except && box_crosses_segment(box, e.a, e.b);
    });
  }

 private:
  struct Entry {
    Point a, b;
    int owner;
  };
  PageSquares squares_;
  std::vector<Entry> segments_;
};

// The outlines of the texts and markers placed so far, each with what it
// names: a part of a field (>= 0), or -1 for anything else. A name taken
// away to make room stays filed, but counts no more.
class PlacedBoxes {
 public:
  explicit PlacedBoxes(const Box& area) : squares_(area) {}
  void add(const LabelBox& box, int names) {
    const Extent e = extent_of(box);
    squares_.file(boxes_.size(), e);
    boxes_.push_back({box, e, names, true});
  }
  // Whether `box` overlaps a placed one for which `f(id)` is true (any by default).
  template <class F>
  bool overlaps(const LabelBox& box, F f) {
    const Extent e = extent_of(box);
    return squares_.any_near(e, [&](size_t id) {
      const Entry& o = boxes_[id];
      return o.shown && o.extent.meets(e) && boxes_overlap(box, o.box) && f(id);
    });
  }
  bool overlaps(const LabelBox& box) {
    return overlaps(box, [](size_t) { return true; });
  }
  const LabelBox& box(size_t id) const { return boxes_[id].box; }
  int names(size_t id) const { return boxes_[id].names; }
  void take_away(size_t id) { boxes_[id].shown = false; }

 private:
  struct Entry {
    LabelBox box;
    Extent extent;
    int names;
    bool shown;
  };
  PageSquares squares_;
  std::vector<Entry> boxes_;
};

class Placer {
 public:
  Placer(const map::MapFigure& figure, FigureLayout& layout)
      : figure_(figure), layout_(layout), boundaries_(layout.plot), contours_(layout.plot), placed_(layout.plot) {
    for (const map::FieldBoundary& b : figure.boundaries) {
      Polyline line;
      for (map::PlanePoint p : b.points) line.push_back(to_page(layout, figure, p));
      boundaries_.add_line(line, -2);  // no label is part of a boundary
    }
    inner_ = {layout.plot.x + 0.4, layout.plot.y + 0.4, layout.plot.width - 0.8, layout.plot.height - 0.8};
  }
  void place_point_marks();
  void place_point_labels();
  void find_parts();
  void place_field_names(bool any_form);
  void place_contour_labels();
  void cut_contours();
  bool place_contour_label(size_t c, const Polyline& line, const std::string& text, double size,
                           bool over_contours, bool over_names);
  bool displace_names(const LabelBox& box);
  // What a number beside its line may cross: nothing, the boundaries, or
  // the boundaries and other contours.
  enum class Squeeze { none, boundaries, lines };
  bool place_beside(size_t c, const Polyline& line, const std::string& text, double size, Squeeze squeeze);
  bool clear_of_labels(const LabelBox& box);

 private:
  int field_at_page(Point p) const;
  bool free(const LabelBox& box);
  bool in_field(const LabelBox& box, int field) const;
  PlacedText text_box(std::vector<std::string> lines, double size, Point centre, double angle) const;
  std::vector<std::vector<int>> components() const;
  std::vector<double> clearances() const;

  const map::MapFigure& figure_;
  FigureLayout& layout_;
  SegmentIndex boundaries_, contours_;
  Box inner_;
  // A connected part of a field, its nodes by room to spare, best first.
  struct Part {
    int field;
    bool first;  // the largest part of its field
    std::vector<int> nodes;
    bool named = false;
  };
  std::vector<Part> parts_;
  std::vector<double> clearance_;
  int numbers_ = 0;              // fields named by a number in the key
  PlacedBoxes placed_;
  std::vector<Polyline> page_;    // the contours on the page
};

int Placer::field_at_page(Point p) const {
  const map::PlaneGrid& g = figure_.grid;
  const double u = (p.x - layout_.plot.x) / layout_.plot.width;
  const double v = 1 - (p.y - layout_.plot.y) / layout_.plot.height;
  const int i = std::clamp(static_cast<int>(std::lround(u * g.nx)), 0, g.nx);
  const int j = std::clamp(static_cast<int>(std::lround(v * g.ny)), 0, g.ny);
  return figure_.node_fields[static_cast<size_t>(j * (g.nx + 1) + i)];
}

bool Placer::free(const LabelBox& box) {
  if (!box_inside(box, inner_) || placed_.overlaps(box)) return false;
  return !boundaries_.crosses(box);
}

// Inside the plot and over no other text, whatever lines it crosses.
bool Placer::clear_of_labels(const LabelBox& box) {
  return box_inside(box, inner_) && !placed_.overlaps(box);
}

bool Placer::in_field(const LabelBox& box, int field) const {
  const auto c = corners(box);
  for (size_t k = 0; k < 4; ++k) {
    const Point a = c[k], b = c[(k + 1) % 4];
    for (double s : {0.0, 0.25, 0.5, 0.75})
      if (field_at_page({a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)}) != field) return false;
  }
  return field_at_page(box.centre) == field;
}

PlacedText Placer::text_box(std::vector<std::string> lines, double size, Point centre, double angle) const {
  double width = 0;
  for (const std::string& line : lines) width = std::max(width, text_width(line, size));
  const double line_height = size * 25.4 / 72 * 1.15;
  const double pad = 0.5 * layout_.scale;
  PlacedText t{std::move(lines), size, {centre, width + 2 * pad, 0, angle}};
  t.box.height = cap_height(size) + line_height * (static_cast<double>(t.lines.size()) - 1) + 2 * pad;
  return t;
}

// The connected parts of each field, as nodes of the grid, largest first.
std::vector<std::vector<int>> Placer::components() const {
  const map::PlaneGrid& g = figure_.grid;
  const int row = g.nx + 1, count = row * (g.ny + 1);
  std::vector<bool> seen(static_cast<size_t>(count), false);
  std::vector<std::vector<int>> parts;
  for (int start = 0; start < count; ++start) {
    if (seen[static_cast<size_t>(start)]) continue;
    const int field = figure_.node_fields[static_cast<size_t>(start)];
    std::vector<int> part{start};
    seen[static_cast<size_t>(start)] = true;
    for (size_t k = 0; k < part.size(); ++k) {
      const int n = part[k], i = n % row, j = n / row;
      const int next[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
      for (auto [a, b] : next) {
        if (a < 0 || b < 0 || a > g.nx || b > g.ny) continue;
        const int m = b * row + a;
        if (seen[static_cast<size_t>(m)] || figure_.node_fields[static_cast<size_t>(m)] != field) continue;
        seen[static_cast<size_t>(m)] = true;
        part.push_back(m);
      }
    }
    parts.push_back(std::move(part));
  }
  std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return parts;
}

// Each node's distance (mm, by a two-pass chamfer) to the nearest node of
// another field or to the edge of the plot.
std::vector<double> Placer::clearances() const {
  const map::PlaneGrid& g = figure_.grid;
  const int row = g.nx + 1;
  const double dx = layout_.plot.width / g.nx, dy = layout_.plot.height / g.ny, dd = std::hypot(dx, dy);
  std::vector<double> d(static_cast<size_t>(row * (g.ny + 1)));
  auto field = [&](int i, int j) { return figure_.node_fields[static_cast<size_t>(j * row + i)]; };
  for (int j = 0; j <= g.ny; ++j)
    for (int i = 0; i <= g.nx; ++i) {
      double edge = std::min({i * dx, (g.nx - i) * dx, j * dy, (g.ny - j) * dy});
      const int f = field(i, j);
      if ((i > 0 && field(i - 1, j) != f) || (i < g.nx && field(i + 1, j) != f) || (j > 0 && field(i, j - 1) != f) ||
          (j < g.ny && field(i, j + 1) != f))
        edge = 0;
      d[static_cast<size_t>(j * row + i)] = edge;
    }
  auto relax = [&](int i, int j, int di, int dj, double w) {
    const int a = i + di, b = j + dj;
    if (a < 0 || b < 0 || a > g.nx || b > g.ny) return;
    double& here = d[static_cast<size_t>(j * row + i)];
    here = std::min(here, d[static_cast<size_t>(b * row + a)] + w);
  };
  for (int j = 0; j <= g.ny; ++j)
    for (int i = 0; i <= g.nx; ++i) {
      relax(i, j, -1, 0, dx), relax(i, j, 0, -1, dy), relax(i, j, -1, -1, dd), relax(i, j, 1, -1, dd);
    }
  for (int j = g.ny; j >= 0; --j)
    for (int i = g.nx; i >= 0; --i) {
      relax(i, j, 1, 0, dx), relax(i, j, 0, 1, dy), relax(i, j, 1, 1, dd), relax(i, j, -1, 1, dd);
    }
  return d;
}

// Two lines of about equal length, split at a blank.
std::vector<std::string> two_lines(const std::string& text) {
  size_t best = std::string::npos;
  for (size_t k = text.find(' '); k != std::string::npos; k = text.find(' ', k + 1))
    if (best == std::string::npos || std::abs(static_cast<double>(k) - text.size() / 2.0) <
                                         std::abs(static_cast<double>(best) - text.size() / 2.0))
      best = k;
  if (best == std::string::npos) return {};
  return {text.substr(0, best), text.substr(best + 1)};
}

// Each part of a field large enough to be named: the first (largest) of
// its field, and any other of at least 3 % of the plot.
void Placer::find_parts() {
  const double all = static_cast<double>(figure_.node_fields.size());
  std::map<int, bool> seen;
  for (std::vector<int>& part : components()) {
    const int field = figure_.node_fields[static_cast<size_t>(part[0])];
    const bool first = !seen.count(field);
    seen[field] = true;
    if ((!first && part.size() < 0.03 * all) || part.size() < 3) continue;
    parts_.push_back({field, first, std::move(part)});
  }
  clearance_ = clearances();
  for (Part& p : parts_) {
    std::sort(p.nodes.begin(), p.nodes.end(), [&](int a, int b) {
      return clearance_[static_cast<size_t>(a)] > clearance_[static_cast<size_t>(b)];
    });
    if (p.nodes.size() > 400) p.nodes.resize(400);
  }
}

// Names the parts not yet named: in full (on one line or two) only, or,
// with `any_form`, also in short or by a number in the key.
void Placer::place_field_names(bool any_form) {
  const map::PlaneGrid& g = figure_.grid;
  const int row = g.nx + 1;
  const double size = kFieldSize * layout_.scale;
  for (size_t k = 0; k < parts_.size(); ++k) {
    Part& part = parts_[k];
    if (part.named) continue;
    const std::string name = field_name(part.field, figure_);
    std::vector<std::vector<std::string>> choices = {{name}};
    if (auto split = two_lines(name); !split.empty()) choices.push_back(split);
    const size_t full = choices.size();
    if (any_form && short_field_name(part.field, figure_) != name) choices.push_back({short_field_name(part.field, figure_)});
    if (any_form && part.first) choices.push_back({std::to_string(numbers_ + 1)});
    for (size_t c = 0; c < choices.size() && !part.named; ++c)
      for (int n : part.nodes) {
        const Point at{layout_.plot.x + (n % row) * layout_.plot.width / g.nx,
                       layout_.plot.y + layout_.plot.height - (n / row) * layout_.plot.height / g.ny};
        PlacedText t = text_box(choices[c], size, at, 0);
        if (clearance_[static_cast<size_t>(n)] < std::min(t.box.width, t.box.height) / 2 * 0.9) break;
        if (!free(t.box) || !in_field(t.box, part.field)) continue;
        const bool numbered = any_form && part.first && c + 1 == choices.size() && c >= full;
        const bool is_number = numbered && choices[c][0] == std::to_string(numbers_ + 1);
        placed_.add(t.box, static_cast<int>(k));
        layout_.field_names.push_back({part.field, std::move(t), is_number ? ++numbers_ : 0});
        part.named = true;
        break;
      }
  }
}

// Takes away the names a label would lie on, so that they are placed again
// elsewhere; false when the label lies on anything else.
bool Placer::displace_names(const LabelBox& box) {
  if (!box_inside(box, inner_) || boundaries_.crosses(box)) return false;
  std::vector<size_t> hit;
  const bool blocked = placed_.overlaps(box, [&](size_t id) {
    hit.push_back(id);
    return placed_.names(id) < 0;
  });
  if (blocked) return false;
  for (size_t id : hit) {
    parts_[static_cast<size_t>(placed_.names(id))].named = false;
    const Point centre = placed_.box(id).centre;
    std::erase_if(layout_.field_names, [&](const FieldName& n) {
      return n.text.box.centre.x == centre.x && n.text.box.centre.y == centre.y;
    });
    placed_.take_away(id);
  }
  return true;
}

// A point `s` mm along a line, and the index of the segment it lies on.
std::pair<Point, size_t> point_along(const Polyline& line, const std::vector<double>& at, double s) {
  size_t k = static_cast<size_t>(std::upper_bound(at.begin(), at.end(), s) - at.begin());
  k = std::clamp<size_t>(k, 1, line.size() - 1);
  const double span = at[k] - at[k - 1];
  const double f = span > 0 ? (s - at[k - 1]) / span : 0;
  return {{line[k - 1].x + f * (line[k].x - line[k - 1].x), line[k - 1].y + f * (line[k].y - line[k - 1].y)}, k};
}

std::vector<double> arc_lengths(const Polyline& line) {
  std::vector<double> at{0};
  for (size_t k = 1; k < line.size(); ++k)
    at.push_back(at.back() + std::hypot(line[k].x - line[k - 1].x, line[k].y - line[k - 1].y));
  return at;
}

const std::vector<FieldName> kNoNames;

// What the key says of the measured points that the figure shows.
std::vector<std::pair<KeyMark, std::string>> point_key_texts(const map::MapFigure& figure) {
  std::vector<std::pair<KeyMark, std::string>> out;
  auto any = [&](auto test) { return std::any_of(figure.points.begin(), figure.points.end(), test); };
  const std::string labels = figure.point_labels_given ? "" : ", labelled log₁₀ of its strain rate (s⁻¹)";
  const bool filled = any([](const map::MapPoint& p) { return p.measured && !p.other_grain_size; });
  if (filled) out.push_back({KeyMark::filled_point, "Measured point" + labels});
  if (any([](const map::MapPoint& p) { return p.other_grain_size; }))
    out.push_back({KeyMark::hollow_point, "Measured at a grain size other than " + number_text(figure.grain_size_um) +
                                              " µm, where the fields do not hold" + (filled ? "" : labels)});
  if (any([](const map::MapPoint& p) { return !p.measured && !p.other_grain_size; }))
    out.push_back({KeyMark::hollow_point, "No measured rate"});
  return out;
}

// A field smaller than this part of the plot is left out of the key: a
// sliver the eye cannot find.
constexpr double kSmallestKeyed = 2e-4;

// The area of a field as a part of the plot's.
double outline_area(const map::FieldOutline& outline, const map::MapFigure& figure) {
  double twice = 0;
  for (const auto& ring : outline.rings)
    for (size_t k = 0; k < ring.size(); ++k) {
      const map::PlanePoint a = ring[k], b = ring[(k + 1) % ring.size()];
      twice += a.x * b.y - b.x * a.y;
    }
  return std::abs(twice) / 2 / ((figure.x_max - figure.x_min) * (figure.y_max - figure.y_min));
}

// The parts of a segment, 0..1 along it, inside a box.
std::optional<std::pair<double, double>> inside_part(Point a, Point b, const LabelBox& box) {
  const double angle = box.angle * kDegree;
  const Point u{std::cos(angle), -std::sin(angle)}, v{std::sin(angle), std::cos(angle)};
  // The segment in the box's own frame, clipped to |x| <= w/2, |y| <= h/2.
  const Point d{b.x - a.x, b.y - a.y}, o{a.x - box.centre.x, a.y - box.centre.y};
  double lo = 0, hi = 1;
  for (auto [axis, half] : {std::pair{u, box.width / 2}, std::pair{v, box.height / 2}}) {
    const double p0 = dot(o, axis), dp = dot(d, axis);
    if (std::abs(dp) < 1e-12) {
      if (std::abs(p0) > half) return std::nullopt;
      continue;
    }
    double t0 = (-half - p0) / dp, t1 = (half - p0) / dp;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
  }
  if (lo >= hi) return std::nullopt;
  return std::pair{lo, hi};
}

// A line without what lies under any of the boxes (filed by number in
// `squares`).
std::vector<Polyline> without_boxes(const Polyline& line, const std::vector<LabelBox>& boxes, PageSquares& squares) {
  std::vector<Polyline> out(1);
  for (size_t k = 1; k < line.size(); ++k) {
    const Point a = line[k - 1], b = line[k];
    std::vector<std::pair<double, double>> hidden;
    squares.any_near(extent_of(a, b), [&](size_t id) {
      if (auto part = inside_part(a, b, boxes[id])) hidden.push_back(*part);
      return false;
    });
    std::sort(hidden.begin(), hidden.end());
    auto at = [&](double t) { return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };
    double shown_from = 0;
    if (out.back().empty()) out.back().push_back(a);
    for (auto [h0, h1] : hidden) {
      if (h1 <= shown_from) continue;
      if (h0 > shown_from) out.back().push_back(at(h0));
      if (out.back().size() >= 2) out.emplace_back();
      else out.back().clear();
      shown_from = h1;
      if (shown_from < 1) out.back().push_back(at(shown_from));
    }
    if (shown_from < 1) out.back().push_back(b);
  }
  std::erase_if(out, [](const Polyline& p) { return p.size() < 2; });
  return out;
}

bool Placer::place_contour_label(size_t c, const Polyline& line, const std::string& text, double size,
                                 bool over_contours, bool over_names) {
  const std::vector<double> at = arc_lengths(line);
  const double total = at.back();
  PlacedText probe = text_box({text}, size, {}, 0);
  const double need = probe.box.width;
  if (total < need + 2) return false;
  // Places along the line, from its middle outwards.
  std::vector<double> places;
  for (double s = need / 2 + 1; s <= total - need / 2 - 1; s += 1) places.push_back(s);
  std::sort(places.begin(), places.end(),
            [&](double a, double b) { return std::abs(a - total / 2) < std::abs(b - total / 2); });
  for (double s : places) {
    const auto [a, ka] = point_along(line, at, s - need / 2);
    const auto [b, kb] = point_along(line, at, s + need / 2);
    // Straight enough: every point between within a third of the height.
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (chord < need * 0.9) continue;
    bool straight = true;
    for (size_t k = ka; k < kb && straight; ++k) {
      const double off = std::abs((b.x - a.x) * (line[k].y - a.y) - (b.y - a.y) * (line[k].x - a.x)) / chord;
      straight = off < probe.box.height / 3;
    }
    if (!straight) continue;
    double angle = std::atan2(-(b.y - a.y), b.x - a.x) / kDegree;
    if (angle > 90) angle -= 180;
    if (angle <= -90) angle += 180;
    PlacedText t = text_box({text}, size, {(a.x + b.x) / 2, (a.y + b.y) / 2}, angle);
    if (!over_contours && contours_.crosses(t.box, static_cast<int>(c))) continue;
    if (over_names ? !displace_names(t.box) : !free(t.box)) continue;
    placed_.add(t.box, -1);
    layout_.contour_labels.push_back({c, std::move(t)});
    return true;
  }
  return false;
}

// The last resort for a line with no straight piece clear of everything:
// its number level beside it, touching it.
bool Placer::place_beside(size_t c, const Polyline& line, const std::string& text, double size, Squeeze squeeze) {
  const std::vector<double> at = arc_lengths(line);
  const double total = at.back();
  std::vector<double> places;
  for (double s = 0; s <= total; s += 1) places.push_back(s);
  std::sort(places.begin(), places.end(),
            [&](double a, double b) { return std::abs(a - total / 2) < std::abs(b - total / 2); });
  for (double s : places) {
    const Point p = point_along(line, at, s).first;
    PlacedText t = text_box({text}, size, p, 0);
    const double dx = t.box.width / 2 + 0.3, dy = t.box.height / 2 + 0.3;
    for (Point offset : {Point{-dx, 0}, Point{dx, 0}, Point{0, -dy}, Point{0, dy}}) {
      t.box.centre = {p.x + offset.x, p.y + offset.y};
      const bool clear = squeeze == Squeeze::none          ? !contours_.crosses(t.box) && free(t.box)
                         : squeeze == Squeeze::boundaries ? !contours_.crosses(t.box) && clear_of_labels(t.box)
                                                          : clear_of_labels(t.box);
      if (!clear) continue;
      placed_.add(t.box, -1);
      layout_.contour_labels.push_back({c, std::move(t), squeeze != Squeeze::none});
      return true;
    }
  }
  return false;
}

void Placer::place_contour_labels() {
  const size_t count = figure_.contours.size();
  page_.assign(count, {});
  std::vector<Polyline>& page = page_;
  for (size_t c = 0; c < count; ++c) {
    for (map::PlanePoint p : figure_.contours[c].points) page[c].push_back(to_page(layout_, figure_, p));
    contours_.add_line(page[c], static_cast<int>(c));
  }
  // One label a level, on the longest line of the level that takes it:
  // clear of every other line if it can be, else across other contours
  // (which are cut there), else smaller.
  std::map<double, std::vector<size_t>> levels;
  for (size_t c = 0; c < count; ++c) levels[figure_.contours[c].value].push_back(c);
  for (auto& [value, lines] : levels) {
    const std::string text = figure_.rate_map ? number_text(std::round(value - 273.15)) + " °C" : rate_text(value);
    std::sort(lines.begin(), lines.end(), [&](size_t a, size_t b) {
      return arc_lengths(page[a]).back() > arc_lengths(page[b]).back();
    });
    const struct {
      double size;
      bool over_contours, over_names;
    } tries[] = {{kContourSize, false, false}, {kContourSize, true, false}, {kContourSize * 0.8, true, false},
                 {kContourSize, false, true}, {kContourSize, true, true}};
    bool done = false;
    for (auto attempt : tries)
      for (size_t c : lines)
        if (!done)
          done = place_contour_label(c, page[c], text, attempt.size * layout_.scale, attempt.over_contours,
                                     attempt.over_names);
    // Last of all, a line squeezed between boundaries: beside it across a
    // boundary, clear of the other contours if it can be, and of every text.
    for (Squeeze squeeze : {Squeeze::none, Squeeze::boundaries, Squeeze::lines})
      for (size_t c : lines)
        if (!done) done = place_beside(c, page[c], text, kContourSize * layout_.scale, squeeze);
  }
}

// Every contour is cut where a label lies over it: its own, or a field's
// name or another contour's number.
void Placer::cut_contours() {
  const size_t count = figure_.contours.size();
  layout_.contour_lines.assign(count, {});
  std::vector<LabelBox> boxes;
  for (const FieldName& n : layout_.field_names) boxes.push_back(n.text.box);
  for (const ContourLabel& l : layout_.contour_labels) boxes.push_back(l.text.box);
  for (const PointMark& m : layout_.point_marks)
    if (m.label) boxes.push_back(m.label->box);
  PageSquares squares(layout_.plot);
  for (size_t id = 0; id < boxes.size(); ++id) squares.file(id, extent_of(boxes[id]));
  // What is left between two labels side by side would read as a dash.
  const double shortest = 1.2 * layout_.scale;
  for (size_t c = 0; c < count; ++c) {
    layout_.contour_lines[c] = without_boxes(page_[c], boxes, squares);
    if (layout_.contour_lines[c].size() > 1)
      std::erase_if(layout_.contour_lines[c], [&](const Polyline& piece) { return arc_lengths(piece).back() < shortest; });
  }
}

// The markers of the measured points, first, so that no name or number
// covers one.
void Placer::place_point_marks() {
  layout_.point_marks.clear();
  const double r = kPointRadius * layout_.scale;
  for (const map::MapPoint& p : figure_.points) {
    PointMark mark{to_page(layout_, figure_, p.at), r, p.measured && !p.other_grain_size, p.line, std::nullopt};
    placed_.add({mark.at, 2 * r, 2 * r, 0}, -1);
    layout_.point_marks.push_back(std::move(mark));
  }
}

// Each point's label beside its marker: where it is clear of everything if
// there is such a place, else where it covers no other text; among points
// close together a label may stand farther off, joined to its marker by a
// thin line. With no such place, to the right whatever it covers.
void Placer::place_point_labels() {
  const double size = kPointSize * layout_.scale;
  for (size_t k = 0; k < figure_.points.size(); ++k) {
    PointMark& mark = layout_.point_marks[k];
    const std::string& text = figure_.points[k].label;
    if (text.empty()) continue;
    PlacedText t = text_box({text}, size, mark.at, 0);
    const double dx = mark.radius + t.box.width / 2 + 0.2, dy = mark.radius + t.box.height / 2 + 0.1;
    const Point offsets[] = {{dx, 0}, {-dx, 0}, {0, -dy}, {0, dy}, {dx, -dy}, {dx, dy}, {-dx, -dy}, {-dx, dy}};
    const Point away[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
    bool done = false;
    for (int pass = 0; pass < 3 && !done; ++pass)
      for (Point o : offsets) {
        t.box.centre = {mark.at.x + o.x, mark.at.y + o.y};
        done = pass == 0 ? free(t.box) && !contours_.crosses(t.box) : pass == 1 ? free(t.box) : clear_of_labels(t.box);
        if (done) break;
      }
    const double step = 1.5 * t.box.height;
    for (int far = 1; far <= 4 && !done; ++far)
      for (size_t d = 0; d < std::size(offsets) && !done; ++d) {
        t.box.centre = {mark.at.x + offsets[d].x + away[d].x * far * step,
                        mark.at.y + offsets[d].y + away[d].y * far * step};
        done = mark.leader = clear_of_labels(t.box);
      }
    if (!done) t.box.centre = {mark.at.x + dx, mark.at.y};
    placed_.add(t.box, -1);
    mark.label = std::move(t);
  }
}

// The key: a swatch and a name for every field shown, in rows below the plot.
std::vector<KeyEntry> key_entries(const map::MapFigure& figure, const std::vector<FieldName>& names, double left,
                                  double right, double top, double scale, int& rows) {
  static const int kOrder[] = {physics::mech_boundary_diffusion, physics::mech_volume_diffusion,
                               physics::mech_power_law_ht,      physics::mech_power_law_lt,
                               physics::mech_obstacle_glide,    physics::mech_lattice_glide,
                               physics::mech_phonon_drag,       physics::mech_relativistic_drag,
                               physics::mech_recrystallisation, physics::mech_elastic,
                               map::kFieldAboveRange,           map::kFieldBelowRange};
  const double size = kKeySize * scale, swatch_w = 4 * scale, swatch_h = 2.6 * scale, row_h = 4.2 * scale;
  std::vector<KeyEntry> out;
  double x = left;
  rows = 0;
  for (int field : kOrder) {
    const bool shown = std::any_of(figure.fields.begin(), figure.fields.end(), [&](const map::FieldOutline& o) {
      return o.field == field && outline_area(o, figure) >= kSmallestKeyed;
    });
    if (!shown) continue;
    std::string text = field_name(field, figure);
    for (const FieldName& n : names)
      if (n.field == field && n.key_number > 0) text = std::to_string(n.key_number) + "  " + text;
    const double width = swatch_w + 1.2 * scale + text_width(text, size) + 4 * scale;
    if (rows == 0 || x + width > right + 4 * scale) {
      x = left;
      ++rows;
    }
    const double y = top + (rows - 1) * row_h;
    out.push_back({field, KeyMark::swatch, text, {x, y, swatch_w, swatch_h}, {x + swatch_w + 1.2 * scale, y + swatch_h}});
    x += width;
  }
  // The measured points on a row of their own.
  bool new_row = true;
  for (const auto& [mark, text] : point_key_texts(figure)) {
    const double width = swatch_w + 1.2 * scale + text_width(text, size) + 4 * scale;
    if (new_row || x + width > right + 4 * scale) {
      x = left;
      ++rows;
      new_row = false;
    }
    const double y = top + (rows - 1) * row_h;
    out.push_back({0, mark, text, {x, y, swatch_w, swatch_h}, {x + swatch_w + 1.2 * scale, y + swatch_h}});
    x += width;
  }
  return out;
}

}  // namespace

Point to_page(const FigureLayout& layout, const map::MapFigure& figure, map::PlanePoint p) {
  return {layout.plot.x + (p.x - figure.x_min) / (figure.x_max - figure.x_min) * layout.plot.width,
          layout.plot.y + layout.plot.height - (p.y - figure.y_min) / (figure.y_max - figure.y_min) * layout.plot.height};
}

FigureLayout lay_out_figure(const map::MapFigure& figure, const FigureOptions& page) {
  FigureLayout layout;
  layout.page = page;
  const double s = std::clamp(std::sqrt(page.width * page.height / (160.0 * 120.0)), 0.75, 2.0);
  layout.scale = s;
  layout.axes = figure.rate_map ? rate_figure_axes(figure) : stress_figure_axes(figure);
  layout.key_text_size = kKeySize * s;
  layout.tick_text_size = kTickSize * s;
  layout.axis_title_size = kAxisTitleSize * s;
  layout.title_size = kTitleSize * s;
  layout.major_tick = kMajorTick * s;
  layout.minor_tick = kMinorTick * s;
  layout.tick_gap = kGap * s;
  layout.boundary_width = kBoundaryWidth * s;

  const double pt = 25.4 / 72;
  const double tick_text = kTickSize * s * pt, axis_text = kAxisTitleSize * s * pt;
  const double left = kMajorTick * s + kGap * s + text_width(power_of_ten(-10), kTickSize * s) + kGap * s +
                      axis_text * 1.2 + 2 * s;
  const bool right_numbers = !figure.rate_map;
  const double right = right_numbers ? kMajorTick * s + kGap * s + text_width("0.001", kTickSize * s) + kGap * s +
                                           axis_text * 1.2 + 2 * s
                                     : 6 * s;
  const double top = kTitleSize * s * pt * 1.6 + 2 * s + kMajorTick * s + kGap * s + tick_text + kGap * s +
                     axis_text * 1.2 + 1 * s;
  layout.plot.x = left;
  layout.plot.width = page.width - left - right;
  layout.plot.y = top;

  layout.title = figure.material + ", d = " + number_text(figure.grain_size_um) + " µm";
  layout.title_at = {layout.plot.x, 2 * s + kTitleSize * s * pt};

  // The key's rows decide how much room the plot leaves below it, and the
  // numbers the names take in the key can add a row: then the plot is laid
  // out again over the room that is left.
  const double axis_below = kMajorTick * s + kGap * s + tick_text + kGap * s + axis_text * 1.3;
  int rows = 0;
  key_entries(figure, kNoNames, left, left + layout.plot.width, 0, s, rows);
  for (int pass = 0; pass < 3; ++pass) {
    layout.plot.height = std::max(1.0, page.height - top - axis_below - 2.5 * s - rows * 4.2 * s);
    layout.field_names.clear();
    layout.contour_labels.clear();
    Placer placer(figure, layout);
    // Names in full first, then a number on each contour, then the other
    // names in any form; a contour with no other place takes a name's
    // place, and the name moves.
    placer.place_point_marks();
    placer.find_parts();
    placer.place_field_names(false);
    placer.place_contour_labels();
    placer.place_field_names(true);
    placer.place_point_labels();
    placer.cut_contours();
    int used = 0;
    layout.key = key_entries(figure, layout.field_names, left, left + layout.plot.width,
                             layout.plot.y + layout.plot.height + axis_below + 2 * s, s, used);
    if (used <= rows) break;
    rows = used;
  }
  return layout;
}

}  // namespace figure
