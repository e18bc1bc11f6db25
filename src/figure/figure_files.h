// The figure of a finished map in the files that --figure= asks for.
#pragma once

#include <string>
#include <vector>

#include "figure/figure_options.h"
#include "map/map_figure.h"
#include "material/data_set.h"
#include "physics/prepare.h"

namespace figure {

// Which map a figure shows.
enum class MapKind { stress, rate };

// Why no figure can be drawn of the map that `physics` was prepared for,
// or "" when one can: its scale in MPa needs a shear modulus at 300 K that
// is a positive number, and the temperatures a melting point that is one.
std::string figure_refusal(const physics::MapConstants& physics);

// A map's figure, computed once and drawn into any number of files.
struct MapFigureFile;

class FigureMaker {
 public:
  // Computes the geometry of the map of `data` (`physics` as the map run
  // prepared it, copied) and lays the figure out at `options`, with the
  // measured `points` over it (their labels the file's own when
  // `point_labels_given`, else log10 of their rates). A page names
  // `program` (with its version) as its maker.
  FigureMaker(const material::MaterialDataSet& data, const physics::MapConstants& physics,
              MapKind kind, const std::string& material_name, const FigureOptions& options,
              const std::string& program = "", const std::vector<map::MapPoint>& points = {},
              bool point_labels_given = false);
  ~FigureMaker();
  FigureMaker(const FigureMaker&) = delete;
  FigureMaker& operator=(const FigureMaker&) = delete;

  // Writes the figure into `name` in the format of its ending, under a
  // temporary name renamed when complete. On failure returns false with
  // the reason in `error` (the file is then not there, or as it was).
  bool write(const std::string& name, std::string& error) const;

  long rate_evaluations() const;  // what computing the geometry took

 private:
  MapFigureFile* figure_;
};

}  // namespace figure
