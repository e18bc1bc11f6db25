// Draws a laid-out figure on a canvas, in named groups: the fields, the
// contours, the boundaries, the labels, the axes and the key.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "figure/layout.h"
#include "figure/text_metrics.h"

namespace figure {
namespace {

// Draws a laid-out figure on a canvas in named groups. draw_figure clips to the plot box while the
// fields, contours and boundaries are drawn, so none of them spills past the frame. It then pops
// the clip before the labels, point markers, axes and key, which sit on or outside the frame.
// Field rings and boundaries are mapped from plane points to page millimetres by to_page;
// everything else comes from FigureLayout already in page millimetres, with line widths multiplied
// by layout.scale. Group ids and data- attributes go along for the SVG canvas.
const Colour kContourColour{0.2, 0.2, 0.2};
const Colour kLabelColour{0.1, 0.1, 0.1};

std::string axis_name(map::FigureAxis axis) {
  switch (axis) {
    case map::FigureAxis::t_over_tm: return "t_over_tm";
    case map::FigureAxis::log10_sigma_over_mu: return "log10_sigma_over_mu";
    case map::FigureAxis::log10_strain_rate: return "log10_strain_rate";
  }
  return "";
}

// %.10g keeps up to ten significant digits and drops trailing zeros, e.g. 0.5 gives "0.5" and
// 1e-12 gives "1e-12"; 32 bytes hold any double in this format.
std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

std::string pair_text(double a, double b) { return num(a) + " " + num(b); }

// Maps each plane point to the page with to_page, keeping their order.
Polyline page_line(const FigureLayout& layout, const map::MapFigure& figure, const std::vector<map::PlanePoint>& points) {
  Polyline line;
  for (map::PlanePoint p : points) line.push_back(to_page(layout, figure, p));
  return line;
}

void draw_fields(const map::MapFigure& figure, const FigureLayout& layout, Canvas& canvas) {
  const Box& b = layout.plot;
  canvas.begin_group("fields", {{"data-x-axis", axis_name(figure.x_axis)},
                                {"data-y-axis", axis_name(figure.y_axis)},
                                {"data-x-range", pair_text(figure.x_min, figure.x_max)},
                                {"data-y-range", pair_text(figure.y_min, figure.y_max)},
                                {"data-plot-box", num(b.x) + " " + num(b.y) + " " + num(b.width) + " " + num(b.height)}});
  // The rings of one outline are filled together, so an inner ring running the other way stays a
  // hole (non-zero winding).
  for (const map::FieldOutline& outline : figure.fields) {
    std::vector<Ring> rings;
    for (const auto& ring : outline.rings) rings.push_back(page_line(layout, figure, ring));
    canvas.fill(rings, field_colour(outline.field), {{"data-mechanism", field_data_label(outline.field)}});
  }
  canvas.end_group();
}

void draw_lines(const map::MapFigure& figure, const FigureLayout& layout, Canvas& canvas) {
  const double s = layout.scale;
  canvas.begin_group("contours");
  const Stroke contour{kContourColour, 0.2 * s, {}};
  // layout.contour_lines runs in step with figure.contours: entry c holds the polylines of contour
  // c. On a rate map the contour values are temperatures, otherwise rates.
  for (size_t c = 0; c < layout.contour_lines.size(); ++c) {
    const double value = figure.contours[c].value;
    const Attributes attributes = {{figure.rate_map ? "data-temperature" : "data-rate", num(value)}};
    for (const Polyline& line : layout.contour_lines[c]) canvas.stroke(line, contour, false, attributes);
  }
  canvas.end_group();
  canvas.begin_group("boundaries");
  const Stroke boundary{kBlack, layout.boundary_width, {}};
  for (const map::FieldBoundary& b : figure.boundaries)
    canvas.stroke(page_line(layout, figure, b.points), boundary, false,
                  {{"data-left", field_data_label(b.left)}, {"data-right", field_data_label(b.right)}});
  canvas.end_group();
}

// A text centred in its box, on as many lines as it has.
void draw_placed(const PlacedText& t, Colour colour, Canvas& canvas) {
  // down is the unit vector across the text towards its feet: (0, 1) at 0°, and (1, 0) at 90°,
  // where the text runs up the page with its tops to the left.
  const double angle = t.box.angle * std::numbers::pi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  const Point down{s, c};
  const double line_height = t.size * 25.4 / 72 * 1.15;
  // The baselines are centred on the box, then moved down half a cap height so the capitals
  // straddle the centre. At 10 pt the line height is 10 × 25.4 / 72 × 1.15 ≈ 4.06 mm, so three
  // lines sit at first, first + 4.06 and first + 8.11.
  const double first = -line_height * (static_cast<double>(t.lines.size()) - 1) / 2 + cap_height(t.size) / 2;
  for (size_t k = 0; k < t.lines.size(); ++k) {
    const double off = first + line_height * static_cast<double>(k);
    canvas.text({t.box.centre.x + down.x * off, t.box.centre.y + down.y * off}, t.lines[k],
                {t.size, colour, Anchor::middle}, t.box.angle);
  }
}

void draw_labels(const FigureLayout& layout, Canvas& canvas) {
  canvas.begin_group("labels");
  for (const FieldName& n : layout.field_names)
    draw_placed(n.text, kLabelColour, canvas);
  for (const ContourLabel& l : layout.contour_labels) draw_placed(l.text, kContourColour, canvas);
  canvas.end_group();
}

void draw_axis(const map::MapFigure& figure, const FigureLayout& layout, const Axis& axis, Canvas& canvas) {
  const double s = layout.scale, pt = 25.4 / 72;
  const Box& b = layout.plot;
  const bool horizontal = axis.side == Side::bottom || axis.side == Side::top;
  const double lo = horizontal ? figure.x_min : figure.y_min, hi = horizontal ? figure.x_max : figure.y_max;
  const Stroke tick_stroke{kBlack, 0.2 * s, {}};
  const double tick_size = layout.tick_text_size, major = layout.major_tick, minor = layout.minor_tick,
               gap = layout.tick_gap;
  // Ticks point out of the frame: +1 moves down or right for the bottom and right sides, −1 moves
  // up or left for the top and left.
  const double out = (axis.side == Side::bottom || axis.side == Side::right) ? 1 : -1;
  double extent = 0;  // how far the numbers reach out from the frame
  for (const Tick& t : axis.ticks) {
    const double f = (t.at - lo) / (hi - lo);
    const double len = t.major ? major : minor;
    if (horizontal) {
      const double x = b.x + f * b.width, y = axis.side == Side::bottom ? b.y + b.height : b.y;
      canvas.stroke({{x, y}, {x, y + out * len}}, tick_stroke);
      if (t.label.empty()) continue;
      // Under the frame, the baseline drops a major tick, a gap and a cap height, so the digits
      // hang clear of the ticks. Above it, the baseline sits a gap over the major tick.
      const double base = axis.side == Side::bottom ? y + major + gap + cap_height(tick_size) : y - major - gap;
      canvas.text({x, base}, t.label, {tick_size, kBlack, Anchor::middle});
      extent = std::max(extent, major + gap + cap_height(tick_size));
    } else {
      // Page y grows downwards, so f = 0 is the bottom edge of the plot.
      const double y = b.y + b.height - f * b.height, x = axis.side == Side::right ? b.x + b.width : b.x;
      canvas.stroke({{x, y}, {x + out * len, y}}, tick_stroke);
      if (t.label.empty()) continue;
      const double w = text_width(t.label, tick_size);
      // The labels read away from the frame and are lowered half a cap height so their digits are
      // centred on the tick.
      canvas.text({x + out * (major + gap), y + cap_height(tick_size) / 2}, t.label,
                  {tick_size, kBlack, axis.side == Side::right ? Anchor::start : Anchor::end});
      extent = std::max(extent, major + gap + w);
    }
  }
  if (axis.title.empty()) return;
  const double title_size = layout.axis_title_size;
  // With no labelled tick, the title still keeps a major tick's length from the frame.
  if (extent == 0) extent = major;
  const double away = extent + gap;
  switch (axis.side) {
    case Side::bottom:
      // The baseline goes below the numbers by two gaps and the title's full size in mm, so the
      // title's capitals clear the numbers.
      canvas.text({b.x + b.width / 2, b.y + b.height + away + gap + title_size * pt}, axis.title,
                  {title_size, kBlack, Anchor::middle});
      break;
    case Side::top:
      canvas.text({b.x + b.width / 2, b.y - away - gap}, axis.title, {title_size, kBlack, Anchor::middle});
      break;
    case Side::left:
      // Turned by 90°, the title's tops point left, away from the frame, so its baseline needs
      // only the numbers' reach and two gaps.
      canvas.text({b.x - away - gap, b.y + b.height / 2}, axis.title, {title_size, kBlack, Anchor::middle}, 90);
      break;
    case Side::right:
      // On the right, the turned glyphs reach left of the baseline towards the frame, so the
      // baseline is pushed a further 0.8 of the size outwards.
      canvas.text({b.x + b.width + away + gap + title_size * pt * 0.8, b.y + b.height / 2}, axis.title,
                  {title_size, kBlack, Anchor::middle}, 90);
      break;
  }
}

void draw_axes(const map::MapFigure& figure, const FigureLayout& layout, Canvas& canvas) {
  const Box& b = layout.plot;
  canvas.begin_group("axes");
  canvas.stroke({{b.x, b.y}, {b.x + b.width, b.y}, {b.x + b.width, b.y + b.height}, {b.x, b.y + b.height}},
                {kBlack, 0.3 * layout.scale, {}}, true);
  for (const Axis& axis : layout.axes) draw_axis(figure, layout, axis, canvas);
  canvas.text(layout.title_at, layout.title, {layout.title_size, kBlack, Anchor::start});
  canvas.end_group();
}

// A marker: a disc, or a ring when hollow.
void draw_marker(Point at, double radius, bool filled, double scale, Canvas& canvas, const Attributes& attributes = {}) {
  Ring ring;
  // A 24-sided polygon, one corner every 15°, stands in for the circle.
  for (int k = 0; k < 24; ++k) {
    const double a = 2 * std::numbers::pi * k / 24;
    ring.push_back({at.x + radius * std::cos(a), at.y + radius * std::sin(a)});
  }
  if (filled)
    canvas.fill({ring}, kBlack, attributes);
  else
    canvas.stroke(ring, {kBlack, 0.25 * scale, {}}, true, attributes);
}

// From the rim of a point's marker to the edge of its label's box.
Polyline leader_line(const PointMark& m) {
  const LabelBox& box = m.label->box;
  const double dx = box.centre.x - m.at.x, dy = box.centre.y - m.at.y, length = std::hypot(dx, dy);
  // The share of the way from the box's centre back to its edge.
  const double edge = std::min(dx != 0 ? box.width / 2 / std::abs(dx) : 1.0, dy != 0 ? box.height / 2 / std::abs(dy) : 1.0);
  // The line starts on the marker's rim, one radius along the direction to the box.
  return {{m.at.x + dx / length * m.radius, m.at.y + dy / length * m.radius},
          {box.centre.x - dx * edge, box.centre.y - dy * edge}};
}

void draw_points(const FigureLayout& layout, Canvas& canvas) {
  // With no points, no group is written at all.
  if (layout.point_marks.empty()) return;
  canvas.begin_group("points");
  for (const PointMark& m : layout.point_marks)
    draw_marker(m.at, m.radius, m.filled, layout.scale, canvas,
                {{"data-point", std::to_string(m.line)}, {"data-filled", m.filled ? "yes" : "no"}});
  // This pass runs after every marker is drawn, so leaders and labels paint over any marker.
  for (const PointMark& m : layout.point_marks) {
    if (!m.label) continue;
    if (m.leader) canvas.stroke(leader_line(m), {kBlack, 0.15 * layout.scale, {}});
    draw_placed(*m.label, kBlack, canvas);
  }
  canvas.end_group();
}

void draw_key(const FigureLayout& layout, Canvas& canvas) {
  canvas.begin_group("key");
  for (const KeyEntry& e : layout.key) {
    const Box& w = e.swatch;
    // Point entries show a marker centred in the swatch box, with a radius of 0.35 of its height.
    if (e.mark != KeyMark::swatch) {
      draw_marker({w.x + w.width / 2, w.y + w.height / 2}, w.height * 0.35, e.mark == KeyMark::filled_point,
                  layout.scale, canvas);
      canvas.text(e.text_at, e.text, {layout.key_text_size, kBlack, Anchor::start});
      continue;
    }
    const Ring ring = {{w.x, w.y}, {w.x + w.width, w.y}, {w.x + w.width, w.y + w.height}, {w.x, w.y + w.height}};
    canvas.fill({ring}, field_colour(e.field), {{"data-mechanism", field_data_label(e.field)}});
    canvas.stroke(ring, {kBlack, 0.15 * layout.scale, {}}, true);
    canvas.text(e.text_at, e.text, {layout.key_text_size, kBlack, Anchor::start});
  }
  canvas.end_group();
}

}  // namespace

void draw_figure(const map::MapFigure& figure, const FigureLayout& layout, Canvas& canvas) {
  const Box& b = layout.plot;
  // Only the fields, contours and boundaries lie under the clip. Labels drawn before pop_clip
  // would be cut at the frame.
  canvas.push_clip({b.x, b.y}, b.width, b.height);
  draw_fields(figure, layout, canvas);
  draw_lines(figure, layout, canvas);
  canvas.pop_clip();
  draw_labels(layout, canvas);
  draw_points(layout, canvas);
  draw_axes(figure, layout, canvas);
  draw_key(layout, canvas);
}

}  // namespace figure
