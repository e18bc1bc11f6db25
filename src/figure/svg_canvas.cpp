/*
 * SvgCanvas builds one SVG document as a string. The constructor writes the XML declaration, a
 * root sized in mm whose viewBox uses the same numbers, so every later coordinate is in
 * millimetres, and a white background. Each drawing call appends one element, and finish adds the
 * closing tag. begin_group and push_clip each open a <g> that end_group or pop_clip must close, in
 * nesting order, before finish. Every text and attribute value goes through xml_escaped.
 */
#include "figure/svg_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "figure/utf8_text.h"

namespace figure {
namespace {

// Millimetres to a hundredth: finer than any printer.
std::string mm(double v) {
  char text[32];
  // Values that would print as "-0.00" or "0.00" print as 0, so -0.001 gives "0", not "-0".
  std::snprintf(text, sizeof text, "%.2f", std::abs(v) < 0.005 ? 0.0 : v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string colour_text(Colour c) {
  char text[8];
  // Each channel is clamped to 0..1, then scaled and rounded: 0.5 gives lround(127.5) = 128,
  // written "80". The 8-byte buffer holds '#', six hex digits and the terminator.
  auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

std::string attribute_text(const Attributes& attributes) {
  std::string out;
  // Only values are escaped; names are written as given.
  for (const auto& [name, value] : attributes) out += " " + name + "=\"" + xml_escaped(value) + "\"";
  return out;
}

void append_points(std::string& out, const std::vector<Point>& points) {
  for (size_t k = 0; k < points.size(); ++k) {
    // The first point moves the pen and the rest draw lines; an empty list writes nothing.
    out += k == 0 ? "M" : "L";
    out += mm(points[k].x) + " " + mm(points[k].y);
  }
}

}  // namespace

std::string xml_escaped(const std::string& text) {
  std::string out;
  // The text is made valid UTF-8 first. Every byte of a multi-byte character is 0x80 or above, so
  // the switch only ever matches whole ASCII characters.
  for (char c : figure_text(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

SvgCanvas::SvgCanvas(double width, double height) {
  // With the viewBox equal to the mm size, one user unit is one millimetre.
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + mm(width) +
         "mm\" height=\"" + mm(height) + "mm\" viewBox=\"0 0 " + mm(width) + " " + mm(height) +
         "\" font-family=\"DejaVu Sans, sans-serif\">\n<rect width=\"" + mm(width) + "\" height=\"" + mm(height) +
         "\" fill=\"#ffffff\"/>\n";
}

void SvgCanvas::begin_group(const std::string& id, const Attributes& attributes) {
  out_ += "<g id=\"" + xml_escaped(id) + "\"" + attribute_text(attributes) + ">\n";
}

void SvgCanvas::end_group() { out_ += "</g>\n"; }

void SvgCanvas::fill(const std::vector<Ring>& rings, Colour colour, const Attributes& attributes) {
  // All rings go into one path, each closed with Z.
  out_ += "<path d=\"";
  for (const Ring& ring : rings) {
    append_points(out_, ring);
    out_ += "Z";
  }
  out_ += "\" fill=\"" + colour_text(colour) + "\" stroke=\"none\"" + attribute_text(attributes) + "/>\n";
}

void SvgCanvas::stroke(const Polyline& line, const Stroke& stroke, bool closed, const Attributes& attributes) {
  out_ += "<path d=\"";
  append_points(out_, line);
  if (closed) out_ += "Z";
  out_ += "\" fill=\"none\" stroke=\"" + colour_text(stroke.colour) + "\" stroke-width=\"" + mm(stroke.width) +
          "\" stroke-linejoin=\"round\"";
  if (!stroke.dashes.empty()) {
    out_ += " stroke-dasharray=\"";
    // Dash lengths are in mm and separated by spaces.
    for (size_t k = 0; k < stroke.dashes.size(); ++k) out_ += (k ? " " : "") + mm(stroke.dashes[k]);
    out_ += "\"";
  }
  out_ += attribute_text(attributes) + "/>\n";
}

void SvgCanvas::text(Point at, const std::string& utf8, const TextStyle& style, double angle,
                     const Attributes& attributes) {
  // The anchor's integer value picks the name: 0 start, 1 middle, 2 end.
  static const char* const kAnchors[] = {"start", "middle", "end"};
  char size[32];
  // User units are mm, so the point size is converted: 10 pt gives 3.528.
  std::snprintf(size, sizeof size, "%.3f", style.size * 25.4 / 72);  // pt to mm
  out_ += "<text x=\"" + mm(at.x) + "\" y=\"" + mm(at.y) + "\" ";
  out_ += "font-size=\"" + std::string(size) + "\" text-anchor=\"" + kAnchors[static_cast<int>(style.anchor)] + "\"";
  // Black is SVG's default fill, so a fill is written only for other colours.
  if (style.colour.r != 0 || style.colour.g != 0 || style.colour.b != 0) out_ += " fill=\"" + colour_text(style.colour) + "\"";
  if (style.italic) out_ += " font-style=\"italic\"";
  // With y pointing down, a positive SVG rotate turns clockwise. The angle is negated so that it
  // turns counter-clockwise, about the text's anchor point.
  if (angle != 0) out_ += " transform=\"rotate(" + mm(-angle) + " " + mm(at.x) + " " + mm(at.y) + ")\"";
  out_ += attribute_text(attributes) + ">" + xml_escaped(utf8) + "</text>\n";
}

void SvgCanvas::push_clip(Point top_left, double width, double height) {
  // The counter is pre-incremented, so ids run clip1, clip2, … and are unique within the document.
  const std::string id = "clip" + std::to_string(++clips_);
  out_ += "<clipPath id=\"" + id + "\"><rect x=\"" + mm(top_left.x) + "\" y=\"" + mm(top_left.y) + "\" width=\"" +
          mm(width) + "\" height=\"" + mm(height) + "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
}

// This closes only the <g> that push_clip opened; the clipPath definition stays.
void SvgCanvas::pop_clip() { out_ += "</g>\n"; }

// out_ is left unchanged, so each call returns the same document. Groups or clips still open are
// not closed here.
std::string SvgCanvas::finish() { return out_ + "</svg>\n"; }

}  // namespace figure
