/*
 * Computes one map figure (its geometry, then its page layout) when a FigureMaker is constructed,
 * and writes it to as many files as asked, each file's ending choosing the format. FigureMaker
 * owns a MapFigureFile through a raw pointer that its destructor deletes; copying is deleted, so
 * that pointer has one owner. SVG and HTML are drawn on an SVG canvas, and the HTML page wraps
 * that SVG with a readout of the map. PDF and PNG go through cairo_figure_bytes. The readout is
 * computed at the first HTML write and kept for later ones.
 */
#include "figure/figure_files.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "figure/cairo_canvas.h"
#include "figure/html_page.h"
#include "figure/layout.h"
#include "figure/svg_canvas.h"
#include "figure/utf8_text.h"
#include "platform/image_files.h"

namespace figure {

// Everything one figure needs after construction, so that each write only draws.
struct MapFigureFile {
  map::MapFigure geometry;
  FigureLayout layout;
  // What a page needs beyond the figure, its numbers worked out for the first.
  material::MaterialDataSet data;
  physics::MapConstants physics;
  std::string program;
  // Empty until an HTML file is first written. write() is const but reaches this through the
  // pointer figure_, so it can still fill it.
  std::optional<map::MapReadout> readout;
};

// The melting point is checked first because it divides 300 before the shear modulus is asked for.
// Writing !(x > 0) also catches NaN, because every comparison with NaN is false; isfinite catches
// infinity. For example, a melting point of 1356 K asks for the modulus at 300 / 1356 ≈ 0.221 of
// it.
std::string figure_refusal(const physics::MapConstants& physics) {
  // snprintf cuts any longer text to fit; %.3g keeps the number short.
  char text[120];
  if (!(physics.t_melt > 0) || !std::isfinite(physics.t_melt)) {
    std::snprintf(text, sizeof text, "the melting point is %.3g K, not positive", physics.t_melt);
    return text;
  }
  const double modulus = physics::shear_modulus_at(physics, 300 / physics.t_melt);
  if (!(modulus > 0) || !std::isfinite(modulus)) {
    std::snprintf(text, sizeof text, "the shear modulus at 300 K is %.3g GPa, not positive", modulus);
    return text;
  }
  // The empty string is the sign that the figure can be drawn.
  return "";
}

FigureMaker::FigureMaker(const material::MaterialDataSet& data, const physics::MapConstants& physics, MapKind kind,
                         const std::string& material_name, const FigureOptions& options,
                         const std::string& program, const std::vector<map::MapPoint>& points,
                         bool point_labels_given)
    : figure_(new MapFigureFile) {
  // The kind picks which geometry is computed; only that one is kept.
  figure_->geometry = kind == MapKind::rate ? map::rate_map_figure(data, physics) : map::stress_map_figure(data, physics);
  // The texts from the user's files as every format shows them alike.
  figure_->geometry.material = figure_text(material_name);
  // The caller's points are copied, so relabelling them below leaves the caller's vector
  // unchanged.
  figure_->geometry.points = points;
  for (map::MapPoint& point : figure_->geometry.points) point.label = figure_text(point.label);
  figure_->geometry.point_labels_given = point_labels_given;
  // Laid out only once the geometry holds the points and their labels, since lay_out_figure places
  // those too.
  figure_->layout = lay_out_figure(figure_->geometry, options);
  // Kept only for the HTML readout, which needs the data and physics again.
  figure_->data = data;
  figure_->physics = physics;
  figure_->program = program;
}

FigureMaker::~FigureMaker() { delete figure_; }

bool FigureMaker::write(const std::string& name, std::string& error) const {
  const std::optional<FigureFormat> format = figure_format_for(name);
  // Any other ending, or a name that is nothing but an ending, is refused before anything is
  // drawn.
  if (!format) {
    error = "its name does not end in .pdf, .svg, .png or .html";
    return false;
  }
  // One drawing routine for every format; only the canvas differs.
  auto draw = [&](Canvas& canvas) { draw_figure(figure_->geometry, figure_->layout, canvas); };
  std::string bytes;
  if (*format == FigureFormat::svg || *format == FigureFormat::html) {
    SvgCanvas canvas(figure_->layout.page.width, figure_->layout.page.height);
    draw(canvas);
    bytes = canvas.finish();
    if (*format == FigureFormat::html) {
      MapFigureFile& f = *figure_;
      // Computed at most once per maker, however many HTML files it writes.
      if (!f.readout) f.readout = map::map_readout(f.geometry, f.data, f.physics);
      bytes = html_page(f.geometry, bytes, *f.readout, f.data, f.program);
    }
  } else if (!cairo_figure_bytes(*format, figure_->layout.page, draw, bytes, error)) {
    return false;
  }
  // Nothing is written to disk until the bytes are complete; the result and error are those of
  // write_file.
  return platform::write_file(name, bytes, error);
}

long FigureMaker::rate_evaluations() const { return figure_->geometry.rate_evaluations; }

}  // namespace figure
