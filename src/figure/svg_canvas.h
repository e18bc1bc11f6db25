// A figure as an SVG drawing made for editing: named groups, one <path> a
// field or line with its data- attributes, and texts as <text> elements.
#pragma once

#include <string>

#include "figure/canvas.h"

namespace figure {

class SvgCanvas final : public Canvas {
 public:
  SvgCanvas(double width, double height);  // mm
  void begin_group(const std::string& id, const Attributes& attributes = {}) override;
  void end_group() override;
  void fill(const std::vector<Ring>& rings, Colour colour, const Attributes& attributes = {}) override;
  void stroke(const Polyline& line, const Stroke& stroke, bool closed = false,
              const Attributes& attributes = {}) override;
  void text(Point at, const std::string& utf8, const TextStyle& style, double angle = 0,
            const Attributes& attributes = {}) override;
  void push_clip(Point top_left, double width, double height) override;
  void pop_clip() override;

  // The whole document.
  std::string finish();

 private:
  std::string out_;
  int clips_ = 0;
};

// Text with &, <, > and quotes written as XML entities, as valid UTF-8 with
// no character XML forbids (figure_text).
std::string xml_escaped(const std::string& text);

}  // namespace figure
