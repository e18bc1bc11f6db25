// The fields of a map as polygons: a plane sampled on a regular grid of
// nodes, each cell of mixed fields cut into four triangles about its
// centre, and every place where the field changes along a side found by
// bisection. Pieces of one field are joined into outlines (one set of
// rings a field), the lines between fields into boundary polylines, and
// lines of constant value are traced through the same grid.
#pragma once

#include <cstdint>
#include <vector>

namespace map {

struct PlanePoint {
  double x = 0, y = 0;  // axis units
};

// A regular grid of cells over a rectangle of the plane: nodes (i, j) for
// i = 0..nx, j = 0..ny.
struct PlaneGrid {
  int nx = 1, ny = 1;
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;

  double x(int i) const { return i == nx ? x1 : x0 + (x1 - x0) * i / nx; }
  double y(int j) const { return j == ny ? y1 : y0 + (y1 - y0) * j / ny; }
};

// Where the fields of a plane come from. Fields are small integers >= 0.
class FieldSampler {
 public:
  virtual ~FieldSampler() = default;
  // The field at node (i, j); asked once per node.
  virtual int node_field(int i, int j) = 0;
  // The field at (x, y) inside cell (i, j), or on its sides; a point on a
  // side shared by two cells must get the same answer from either.
  virtual int field_at(int i, int j, double x, double y) = 0;
};

// One field's outline: rings running counter-clockwise with y upwards
// around the field, clockwise around its holes.
struct FieldOutline {
  int field = 0;
  std::vector<std::vector<PlanePoint>> rings;
};

// A line between two fields, `left` on its left going from the first point
// to the last (y upwards).
struct FieldBoundary {
  int left = 0, right = 0;
  std::vector<PlanePoint> points;
};

struct PlaneFields {
  std::vector<FieldOutline> outlines;  // by field number, those present only
  std::vector<FieldBoundary> boundaries;
  std::vector<int> node_fields;        // node (i, j) at j * (nx + 1) + i
};

// The fields of the plane, each side's change of field narrowed by
// `bisections` halvings of the side.
PlaneFields trace_fields(const PlaneGrid& grid, FieldSampler& sampler, int bisections = 10);

// The lines along which `values` (one a node, as node_fields) equals
// `level`, linear between nodes. Open lines run from edge to edge.
std::vector<std::vector<PlanePoint>> trace_level(const PlaneGrid& grid, const std::vector<double>& values,
                                                 double level);

}  // namespace map
