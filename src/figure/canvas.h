// What a figure is drawn on: paths of straight segments, texts and named
// groups, in millimetres from the top left of the page (y downwards). The
// SVG canvas writes each call as an element; the Cairo canvas paints PDF
// pages and PNG images; tests record the calls.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace figure {

struct Point {
  double x = 0, y = 0;  // mm, y downwards
};

struct Colour {
  double r = 0, g = 0, b = 0;  // 0..1
};

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kWhite{1, 1, 1};

struct Stroke {
  Colour colour = kBlack;
  double width = 0.25;          // mm
  std::vector<double> dashes;   // mm, on and off in turn; none: solid
};

enum class Anchor { start, middle, end };

struct TextStyle {
  double size = 8;  // pt
  Colour colour = kBlack;
  Anchor anchor = Anchor::start;
  bool italic = false;
};

// Extra attributes of an element, for the SVG (data-mechanism, data-rate...);
// the Cairo canvas ignores them.
using Attributes = std::vector<std::pair<std::string, std::string>>;

// A closed outline: its last point joins its first.
using Ring = std::vector<Point>;
using Polyline = std::vector<Point>;

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Groups nest; the SVG canvas writes <g id="...">, the others ignore them.
  virtual void begin_group(const std::string& id, const Attributes& attributes = {}) = 0;
  virtual void end_group() = 0;
  // Fills the rings as one shape (non-zero winding: a ring running the other
  // way is a hole).
  virtual void fill(const std::vector<Ring>& rings, Colour colour, const Attributes& attributes = {}) = 0;
  // Strokes an open line (or a closed one when `closed`).
  virtual void stroke(const Polyline& line, const Stroke& stroke, bool closed = false,
                      const Attributes& attributes = {}) = 0;
  // One line of text (UTF-8) with its baseline through `at`, turned by
  // `angle` degrees (counter-clockwise on the page) about `at`.
  virtual void text(Point at, const std::string& utf8, const TextStyle& style, double angle = 0,
                    const Attributes& attributes = {}) = 0;
  // Drawing after push_clip shows only inside the rectangle, until pop_clip.
  virtual void push_clip(Point top_left, double width, double height) = 0;
  virtual void pop_clip() = 0;
};

}  // namespace figure
