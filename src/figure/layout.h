// Where everything of a figure goes on the page, worked out before any
// drawing: the plot area, the axes with their ticks, the field names, the
// contour labels with the gaps they cut, and the key. Pure functions of the
// map's geometry and the page size, so that every format shows the same
// figure and tests can check the placement without drawing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "figure/canvas.h"
#include "figure/figure_options.h"
#include "map/map_figure.h"

namespace figure {

struct Box {
  double x = 0, y = 0, width = 0, height = 0;  // mm, top left, y downwards
};

// A label's outline: a rectangle turned by `angle` degrees (counter-
// clockwise on the page) about its centre.
struct LabelBox {
  Point centre;
  double width = 0, height = 0, angle = 0;
};

bool boxes_overlap(const LabelBox& a, const LabelBox& b);
bool box_crosses_segment(const LabelBox& box, Point a, Point b);
bool box_inside(const LabelBox& box, const Box& area);

// One tick of an axis: its place in the axis's own units, and its number
// (empty on a minor tick).
struct Tick {
  double at = 0;
  std::string label;
  bool major = true;
};

enum class Side { bottom, left, top, right };

struct Axis {
  Side side = Side::bottom;
  std::vector<Tick> ticks;  // in the units of the plot axis along this side
  std::string title;
};

// Ticks every `minor` along [from, to], with a number every `major`.
std::vector<Tick> linear_ticks(double from, double to, double minor, double major);
// Decades of a log10 axis [from, to] with 2..9 between; numbers as powers of
// ten ("10⁻⁶"), every `every` decades.
std::vector<Tick> decade_ticks(double from, double to, int every = 1);
// A log10 axis of another unit: the axis value is log10(value) + offset;
// numbers written plainly from 0.001 to 10000, as powers of ten beyond.
std::vector<Tick> scaled_decade_ticks(double from, double to, double offset);
// Degrees Celsius at round values along a T/Tm axis [from, to].
std::vector<Tick> celsius_ticks(double from, double to, double t_melt);

// Texts.
std::string power_of_ten(int exponent);                // "10⁻⁶"
std::string rate_text(double rate);                    // "10⁻⁶ s⁻¹", "3×10⁻⁵ s⁻¹"
std::string field_name(int field, const map::MapFigure& figure);
std::string short_field_name(int field, const map::MapFigure& figure);
std::string field_data_label(int field);               // "DIFF-B"; "ABOVE-RANGE"
Colour field_colour(int field);

struct PlacedText {
  std::vector<std::string> lines;  // one or two
  double size = 8;                 // pt
  LabelBox box;                    // the text's outline with its margin
};

struct FieldName {
  int field = 0;
  PlacedText text;
  int key_number = 0;  // > 0: the name stands in the key under this number
};

struct ContourLabel {
  size_t contour = 0;  // index into MapFigure::contours
  PlacedText text;
  // Its line is squeezed between boundaries with no room for it: the
  // number stands beside the line across a boundary.
  bool squeezed = false;
};

// What a key entry shows before its text.
enum class KeyMark { swatch, filled_point, hollow_point };

struct KeyEntry {
  int field = 0;
  KeyMark mark = KeyMark::swatch;
  std::string text;   // "Power-law creep", "3  Phonon drag"
  Box swatch;
  Point text_at;      // baseline start
};

// A measured point on the page: its marker and the label beside it.
struct PointMark {
  Point at;
  double radius = 0.8;  // mm
  bool filled = true;
  int line = 0;  // the point's line in its file
  std::optional<PlacedText> label;
  bool leader = false;  // the label stands off, joined by a line
};

struct FigureLayout {
  FigureOptions page;
  double scale = 1;  // of every text size and line width
  Box plot;
  std::vector<Axis> axes;
  std::string title;
  Point title_at;
  std::vector<FieldName> field_names;
  std::vector<ContourLabel> contour_labels;
  // The contours in page units, cut where their labels sit, by contour.
  std::vector<std::vector<Polyline>> contour_lines;
  std::vector<PointMark> point_marks;
  std::vector<KeyEntry> key;
  // Text sizes (pt) and the axes' marks (mm), at the figure's scale.
  double key_text_size = 7, tick_text_size = 7.5, axis_title_size = 8.5, title_size = 10;
  double major_tick = 1.5, minor_tick = 0.8;
  double tick_gap = 1.2;  // between a tick and its number, a number and the title
  double boundary_width = 0.45;  // mm
};

FigureLayout lay_out_figure(const map::MapFigure& figure, const FigureOptions& page);

// The page position of a point of the plot.
Point to_page(const FigureLayout& layout, const map::MapFigure& figure, map::PlanePoint p);

// Draws the laid-out figure.
void draw_figure(const map::MapFigure& figure, const FigureLayout& layout, Canvas& canvas);

// "μ = 42.1 GPa": the modulus at 300 K that the MPa scale takes.
std::string modulus_note(const map::MapFigure& figure);

// The axes of each kind of figure.
std::vector<Axis> stress_figure_axes(const map::MapFigure& figure);
std::vector<Axis> rate_figure_axes(const map::MapFigure& figure);

}  // namespace figure
