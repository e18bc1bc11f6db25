#include "figure/figure_files.h"

#include <optional>

#include "figure/cairo_canvas.h"
#include "figure/html_page.h"
#include "figure/layout.h"
#include "figure/svg_canvas.h"
#include "platform/image_files.h"

namespace figure {

struct MapFigureFile {
  map::MapFigure geometry;
  FigureLayout layout;
  // What a page needs beyond the figure, its numbers worked out for the first.
  material::MaterialDataSet data;
  physics::MapConstants physics;
  std::string program;
  std::optional<map::MapReadout> readout;
};

FigureMaker::FigureMaker(const material::MaterialDataSet& data, const physics::MapConstants& physics, MapKind kind,
                         const std::string& material_name, const FigureOptions& options,
                         const std::string& program, const std::vector<map::MapPoint>& points,
                         bool point_labels_given)
    : figure_(new MapFigureFile) {
  figure_->geometry = kind == MapKind::rate ? map::rate_map_figure(data, physics) : map::stress_map_figure(data, physics);
  figure_->geometry.material = material_name;
  figure_->geometry.points = points;
  figure_->geometry.point_labels_given = point_labels_given;
  figure_->layout = lay_out_figure(figure_->geometry, options);
  figure_->data = data;
  figure_->physics = physics;
  figure_->program = program;
}

FigureMaker::~FigureMaker() { delete figure_; }

bool FigureMaker::write(const std::string& name, std::string& error) const {
  const std::optional<FigureFormat> format = figure_format_for(name);
  if (!format) {
    error = "its name does not end in .pdf, .svg, .png or .html";
    return false;
  }
  auto draw = [&](Canvas& canvas) { draw_figure(figure_->geometry, figure_->layout, canvas); };
  std::string bytes;
  if (*format == FigureFormat::svg || *format == FigureFormat::html) {
    SvgCanvas canvas(figure_->layout.page.width, figure_->layout.page.height);
    draw(canvas);
    bytes = canvas.finish();
    if (*format == FigureFormat::html) {
      MapFigureFile& f = *figure_;
      if (!f.readout) f.readout = map::map_readout(f.geometry, f.data, f.physics);
      bytes = html_page(f.geometry, bytes, *f.readout, f.data, f.program);
    }
  } else if (!cairo_figure_bytes(*format, figure_->layout.page, draw, bytes, error)) {
    return false;
  }
  return platform::write_file(name, bytes, error);
}

long FigureMaker::rate_evaluations() const { return figure_->geometry.rate_evaluations; }

}  // namespace figure
