// Stub until the figure itself lands: writes a placeholder SVG.
#include "figure/figure_files.h"

#include "platform/image_files.h"

namespace figure {

struct MapFigureFile {
  std::string name;
};

FigureMaker::FigureMaker(const material::MaterialDataSet&, const physics::MapConstants&, MapKind,
                         const std::string& material_name, const FigureOptions&)
    : figure_(new MapFigureFile{material_name}) {}
FigureMaker::~FigureMaker() { delete figure_; }

bool FigureMaker::write(const std::string& name, std::string& error) const {
  return platform::write_file(name, "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>" + figure_->name + "</text></svg>\n", error);
}

long FigureMaker::rate_evaluations() const { return 0; }

}  // namespace figure
