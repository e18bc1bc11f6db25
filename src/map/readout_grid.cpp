#include "map/readout_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace map {
namespace {

constexpr int kCodeLimit = 32767;  // codes run -32767..32767; -32768 is kNoValue

// The points a grid is built from: every cell of the finest level has its
// corners and the middles of its sides on this lattice, so the checks of a
// cell one level up (at its quarter points) land on it too.
class Lattice {
 public:
  Lattice(const PlaneGrid& cells, int depth, size_t quantities, ReadoutSampler& sampler)
      : cells_(cells), per_cell_(2L << depth), quantities_(quantities), sampler_(sampler),
        point_(quantities), spread_(quantities) {}

  long per_cell() const { return per_cell_; }
  long columns() const { return cells_.nx * per_cell_; }

  // Quantity q at lattice point (i, j); nothing where the point has none.
  std::optional<double> at(long i, long j, size_t q) {
    const long first = sample(i, j);
    if (first < 0) return std::nullopt;
    return values_[static_cast<size_t>(first) + q];
  }
  // How far that value may be from the truth (0 where it has none).
  double spread(long i, long j, size_t q) {
    const long first = sample(i, j);
    if (first < 0) return 0;
    const size_t at = static_cast<size_t>(first) + q;
    return at < spreads_.size() ? spreads_[at] : 0;
  }

 private:
  // The index of the point's first value, -1 where it has none.
  long sample(long i, long j) {
    const long key = j * (columns() + 1) + i;
    auto [it, added] = index_.try_emplace(key, -1);
    if (added) {
      std::fill(spread_.begin(), spread_.end(), 0.0);
      if (sampler_.values(x(i), y(j), point_, spread_)) {
        it->second = static_cast<long>(values_.size());
        values_.insert(values_.end(), point_.begin(), point_.end());
        // Spreads are kept from the first point that has one.
        if (!spreads_.empty() || std::any_of(spread_.begin(), spread_.end(), [](double s) { return s != 0; })) {
          spreads_.resize(values_.size() - quantities_);
          spreads_.insert(spreads_.end(), spread_.begin(), spread_.end());
        }
      }
    }
    return it->second;
  }

  double x(long i) const {
    const long n = columns();
    return i == n ? cells_.x1 : cells_.x0 + (cells_.x1 - cells_.x0) * static_cast<double>(i) / static_cast<double>(n);
  }
  double y(long j) const {
    const long n = cells_.ny * per_cell_;
    return j == n ? cells_.y1 : cells_.y0 + (cells_.y1 - cells_.y0) * static_cast<double>(j) / static_cast<double>(n);
  }

  const PlaneGrid& cells_;
  long per_cell_;
  size_t quantities_;
  ReadoutSampler& sampler_;
  std::unordered_map<long, long> index_;  // lattice point to its first value, -1 none
  std::vector<double> values_, spreads_;  // every quantity of a point together
  std::vector<double> point_, spread_;     // one point's, as the sampler gives them
};

double bilinear(const std::array<double, 4>& c, double u, double v) {
  return (1 - u) * (1 - v) * c[0] + u * (1 - v) * c[1] + (1 - u) * v * c[2] + u * v * c[3];
}

// Builds one quantity's trees.
class QuantityBuilder {
 public:
  QuantityBuilder(Lattice& lattice, const PlaneGrid& cells, int depth, size_t q, const QuantityRule& rule)
      : lattice_(lattice), cells_(cells), depth_(depth), q_(q) {
    out_.rule = rule;
    choose_steps();
  }

  ReadoutQuantity build() {
    const long n = lattice_.per_cell();
    for (int j = 0; j < cells_.ny; ++j)
      for (int i = 0; i < cells_.nx; ++i) visit(i * n, j * n, n, 0);
    return std::move(out_);
  }

 private:
  double kept(double v) const { return std::max(v, out_.rule.lowest - out_.rule.kept_below); }

  // Offset and step from the values at the cells' corners, with room for
  // what lies between them; the step at most an eighth of the tolerance
  // unless the values span more than 16-bit steps of that size reach.
  void choose_steps() {
    const long n = lattice_.per_cell();
    double low = INFINITY, high = -INFINITY;
    for (int j = 0; j <= cells_.ny; ++j)
      for (int i = 0; i <= cells_.nx; ++i)
        if (const std::optional<double> v = lattice_.at(i * n, j * n, q_)) {
          low = std::min(low, kept(*v));
          high = std::max(high, kept(*v));
        }
    if (!(low <= high)) low = high = 0;
    const double room = (high - low) / 4 + out_.rule.tolerance;
    low -= room;
    high += room;
    out_.offset = (low + high) / 2;
    out_.step = std::max((high - low) / (2 * kCodeLimit), out_.rule.tolerance / 8);
  }

  std::int16_t code(std::optional<double> v) const {
    if (!v) return kNoValue;
    const double steps = std::round((kept(*v) - out_.offset) / out_.step);
    return static_cast<std::int16_t>(std::clamp(steps, -double(kCodeLimit), double(kCodeLimit)));
  }
  double decoded(std::optional<double> v) const { return out_.offset + out_.step * code(v); }

  // Whether the cell of side s at lattice point (i, j) gives the quantity
  // from its corners at the points that cut its sides into `parts`: all
  // with a value, or none; and whether the truth there is known closely
  // enough, at the corners too.
  bool fits(long i, long j, long s, int parts) {
    const std::optional<double> corner[4] = {lattice_.at(i, j, q_), lattice_.at(i + s, j, q_),
                                             lattice_.at(i, j + s, q_), lattice_.at(i + s, j + s, q_)};
    const int with_value = std::count_if(std::begin(corner), std::end(corner), [](auto v) { return v.has_value(); });
    if (with_value != 0 && with_value != 4) return false;
    for (const auto& [ci, cj] : {std::pair{i, j}, {i + s, j}, {i, j + s}, {i + s, j + s}})
      if (2 * lattice_.spread(ci, cj, q_) > out_.rule.tolerance) return false;
    std::array<double, 4> c{};
    if (with_value == 4)
      for (size_t k = 0; k < 4; ++k) c[k] = decoded(corner[k]);
    for (int a = 0; a <= parts; ++a)
      for (int b = 0; b <= parts; ++b) {
        if ((a == 0 || a == parts) && (b == 0 || b == parts)) continue;
        const long pi = i + s * a / parts, pj = j + s * b / parts;
        const std::optional<double> v = lattice_.at(pi, pj, q_);
        if (v.has_value() != (with_value == 4)) return false;
        if (v && std::abs(bilinear(c, double(a) / parts, double(b) / parts) - kept(*v)) +
                         2 * lattice_.spread(pi, pj, q_) >
                     out_.rule.tolerance)
          return false;
      }
    return true;
  }

  // A cell is checked at its quarter points and halved where it does not
  // fit; at the finest level, where the lattice has only its halves, it is
  // kept and marked where it does not fit there.
  void visit(long i, long j, long s, int level) {
    if (level == depth_) {
      out_.splits += fits(i, j, s, 2) ? kKept : kRough;
    } else if (!fits(i, j, s, 4)) {
      out_.splits += kHalved;
      const long h = s / 2;
      visit(i, j, h, level + 1);
      visit(i + h, j, h, level + 1);
      visit(i, j + h, h, level + 1);
      visit(i + h, j + h, h, level + 1);
      return;
    } else {
      out_.splits += kKept;
    }
    for (const auto& [ci, cj] : {std::pair{i, j}, {i + s, j}, {i, j + s}, {i + s, j + s}}) {
      const long key = cj * (lattice_.columns() + 1) + ci;
      if (!numbered_.try_emplace(key, static_cast<int>(out_.codes.size())).second) continue;
      out_.codes.push_back(code(lattice_.at(ci, cj, q_)));
    }
  }

  Lattice& lattice_;
  const PlaneGrid& cells_;
  int depth_;
  size_t q_;
  ReadoutQuantity out_;
  std::unordered_map<long, int> numbered_;  // lattice point to node number
};

}  // namespace

ReadoutGrid build_readout_grid(const PlaneGrid& cells, int depth, const std::vector<QuantityRule>& rules,
                               ReadoutSampler& sampler) {
  ReadoutGrid grid;
  grid.cells = cells;
  grid.depth = depth;
  Lattice lattice(cells, depth, rules.size(), sampler);
  for (size_t q = 0; q < rules.size(); ++q)
    grid.quantities.push_back(QuantityBuilder(lattice, cells, depth, q, rules[q]).build());
  return grid;
}

ReadoutReader::ReadoutReader(const ReadoutGrid& grid, size_t quantity)
    : grid_(grid), quantity_(grid.quantities.at(quantity)) {
  // The trees as the builder wrote them: a queue of cells to read, the
  // grid's cells first, each halved cell's four children added in order.
  const long per_cell = 2L << grid.depth;
  const long columns = grid.cells.nx * per_cell;
  std::unordered_map<long, int> numbered;
  size_t next = 0;
  struct Place {
    long i, j, s;
  };
  std::vector<Place> places;
  cells_.resize(static_cast<size_t>(grid.cells.nx * grid.cells.ny));
  for (int j = 0; j < grid.cells.ny; ++j)
    for (int i = 0; i < grid.cells.nx; ++i) places.push_back({i * per_cell, j * per_cell, per_cell});
  // Pre-order: a cell's children are read before the next cell.
  auto read = [&](auto& self, size_t at, Place p) -> void {
    const char mark = quantity_.splits.at(next++);
    if (mark == kHalved) {
      const long h = p.s / 2;
      const size_t first = cells_.size();
      cells_[at].children = static_cast<int>(first);
      cells_.resize(first + 4);
      const Place children[4] = {{p.i, p.j, h}, {p.i + h, p.j, h}, {p.i, p.j + h, h}, {p.i + h, p.j + h, h}};
      for (size_t k = 0; k < 4; ++k) self(self, first + k, children[k]);
      return;
    }
    cells_[at].rough = mark == kRough;
    const Place corners[4] = {{p.i, p.j, 0}, {p.i + p.s, p.j, 0}, {p.i, p.j + p.s, 0}, {p.i + p.s, p.j + p.s, 0}};
    for (size_t k = 0; k < 4; ++k) {
      const long key = corners[k].j * (columns + 1) + corners[k].i;
      cells_[at].corners[k] = numbered.try_emplace(key, static_cast<int>(numbered.size())).first->second;
    }
  };
  for (size_t k = 0; k < places.size(); ++k) read(read, k, places[k]);
}

ReadoutReader::Found ReadoutReader::find(double x, double y) const {
  const PlaneGrid& g = grid_.cells;
  double fx = std::clamp((x - g.x0) / (g.x1 - g.x0) * g.nx, 0.0, double(g.nx));
  double fy = std::clamp((y - g.y0) / (g.y1 - g.y0) * g.ny, 0.0, double(g.ny));
  const int i = std::min(static_cast<int>(fx), g.nx - 1), j = std::min(static_cast<int>(fy), g.ny - 1);
  double u = fx - i, v = fy - j;
  const Cell* cell = &cells_[static_cast<size_t>(j * g.nx + i)];
  while (cell->children >= 0) {
    const int right = u >= 0.5, up = v >= 0.5;
    u = 2 * u - right;
    v = 2 * v - up;
    cell = &cells_[static_cast<size_t>(cell->children + 2 * up + right)];
  }
  return {cell, u, v};
}

ReadoutReader::Reading ReadoutReader::at(double x, double y) const {
  const Found f = find(x, y);
  // Corners without a value are left out and the others weighed up; a
  // corner's weight is never quite 0, so a point on the side of the only
  // corners with values still takes them.
  const double weights[4] = {(1 - f.u) * (1 - f.v), f.u * (1 - f.v), (1 - f.u) * f.v, f.u * f.v};
  double sum = 0, weight = 0;
  for (int k = 0; k < 4; ++k) {
    const std::int16_t c = quantity_.codes.at(static_cast<size_t>(f.cell->corners[k]));
    if (c == kNoValue) continue;
    const double w = std::max(weights[k], 1e-9);
    sum += w * (quantity_.offset + quantity_.step * c);
    weight += w;
  }
  if (weight == 0) return {std::nullopt, f.cell->rough};
  return {std::max(sum / weight, quantity_.rule.lowest), f.cell->rough};
}

}  // namespace map
