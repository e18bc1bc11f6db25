/*
 * Turns a plane sampled on a grid into polygon outlines of its fields and polylines between them,
 * and traces level lines of node values. FieldTracer first takes every node's field. It then walks
 * the cells: a cell of one field contributes its outer sides as edges, while a mixed cell is cut
 * into four triangles about a sampled centre. Each triangle is split at bisected crossings, which
 * are shared through crossings_ so that neighbouring cells use identical points. Directed edges of
 * one field cancel against their reverses and leave rings, and the cut segments are chained per
 * pair of fields. PointTable numbers every point, so sides and edges are keyed by number.
 */
#include "map/field_plane.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace map {
namespace {

// A directed piece of an outline, between points by number.
struct Edge {
  // The edge belongs to `field`. Pieces are listed counter-clockwise, so the field lies on the
  // left going from `from` to `to`.
  int field, from, to;
};

struct Segment {
  // A cut between two fields, with `left` on the left going from `from` to `to`, since it is an
  // edge of the left field's counter-clockwise piece.
  int left, right, from, to;
};

// Order matters: (a, b) and (b, a) give different keys, which the edge cancelling relies on.
std::uint64_t pair_key(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

// The points of the plane by number: nodes first, then cell centres, then
// the points found on the way.
class PointTable {
 public:
  explicit PointTable(const PlaneGrid& grid)
      : grid_(grid), nodes_((grid.nx + 1) * (grid.ny + 1)), cells_(grid.nx * grid.ny) {
    // Centre slots are reserved for every cell, but only mixed cells fill them. Every field starts
    // at -1 until run sets the nodes.
    points_.resize(static_cast<size_t>(nodes_ + cells_));
    fields_.assign(points_.size(), -1);
    for (int j = 0; j <= grid.ny; ++j)
      for (int i = 0; i <= grid.nx; ++i) points_[static_cast<size_t>(node(i, j))] = {grid.x(i), grid.y(j)};
  }
  int node(int i, int j) const { return j * (grid_.nx + 1) + i; }
  int centre(int i, int j) const { return nodes_ + j * grid_.nx + i; }
  // Found points get numbers after all nodes and centres, with field -1.
  int add(PlanePoint p) {
    points_.push_back(p);
    fields_.push_back(-1);
    return static_cast<int>(points_.size()) - 1;
  }
  PlanePoint& at(int id) { return points_[static_cast<size_t>(id)]; }
  int& field(int id) { return fields_[static_cast<size_t>(id)]; }
  int node_count() const { return nodes_; }

 private:
  const PlaneGrid& grid_;
  int nodes_, cells_;
  std::vector<PlanePoint> points_;
  std::vector<int> fields_;  // of nodes and centres; -1 for found points
};

PlanePoint midpoint(PlanePoint a, PlanePoint b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

class FieldTracer {
 public:
  FieldTracer(const PlaneGrid& grid, FieldSampler& sampler, int bisections)
      : grid_(grid), sampler_(sampler), bisections_(bisections), points_(grid) {}

  PlaneFields run();

 private:
  int node_field(int i, int j) { return points_.field(points_.node(i, j)); }
  bool uniform_cell(int i, int j, int field) {
    // A cell off the grid never counts as uniform, so the sides along the plane's border are
    // always kept.
    if (i < 0 || j < 0 || i >= grid_.nx || j >= grid_.ny) return false;
    return node_field(i, j) == field && node_field(i + 1, j) == field && node_field(i + 1, j + 1) == field &&
           node_field(i, j + 1) == field;
  }
  void uniform_sides(int i, int j, int field);
  void mixed_cell(int i, int j);
  void triangle(int i, int j, std::array<int, 3> v);
  int crossing(int i, int j, int a, int b);
  void piece(int field, std::initializer_list<int> ring);
  std::vector<FieldOutline> outlines();
  std::vector<FieldBoundary> boundaries();

  const PlaneGrid& grid_;
  FieldSampler& sampler_;
  int bisections_;
  PointTable points_;
  std::unordered_map<std::uint64_t, int> crossings_;  // by the side's ends, lower number first
  std::vector<Edge> edges_;
  std::vector<Segment> segments_;
};

void FieldTracer::piece(int field, std::initializer_list<int> ring) {
  const int* p = ring.begin();
  for (size_t k = 0; k < ring.size(); ++k) edges_.push_back({field, p[k], p[(k + 1) % ring.size()]});
}

// The sides of a cell of one field that border anything but another such
// cell; the sides between two of them cancel anyway.
void FieldTracer::uniform_sides(int i, int j, int field) {
  const int n0 = points_.node(i, j), n1 = points_.node(i + 1, j), n2 = points_.node(i + 1, j + 1),
            n3 = points_.node(i, j + 1);
  // The sides run n0, n1, n2, n3, counter-clockwise with y upwards like the triangle pieces, so a
  // side shared with another piece can cancel against its reverse.
  if (!uniform_cell(i, j - 1, field)) edges_.push_back({field, n0, n1});
  if (!uniform_cell(i + 1, j, field)) edges_.push_back({field, n1, n2});
  if (!uniform_cell(i, j + 1, field)) edges_.push_back({field, n2, n3});
  if (!uniform_cell(i - 1, j, field)) edges_.push_back({field, n3, n0});
}

void FieldTracer::mixed_cell(int i, int j) {
  const int c = points_.centre(i, j);
  const PlanePoint centre{(grid_.x(i) + grid_.x(i + 1)) / 2, (grid_.y(j) + grid_.y(j + 1)) / 2};
  points_.at(c) = centre;
  // The centre is sampled with the cell's indices, and the sampler may treat the cell's inside as
  // it likes.
  points_.field(c) = sampler_.field_at(i, j, centre.x, centre.y);
  const int n[4] = {points_.node(i, j), points_.node(i + 1, j), points_.node(i + 1, j + 1),
                    points_.node(i, j + 1)};
  // Each triangle is node k, node k+1, centre, which is counter-clockwise as the nodes are.
  for (int k = 0; k < 4; ++k) triangle(i, j, {n[k], n[(k + 1) % 4], c});
}

// The place between two points of different fields where the field
// changes, found once for each pair (so that both cells of a side share it).
int FieldTracer::crossing(int i, int j, int a, int b) {
  const int lo = std::min(a, b), hi = std::max(a, b);
  // A placeholder is inserted first, so one lookup both finds an existing crossing and reserves a
  // new one.
  auto [it, fresh] = crossings_.try_emplace(pair_key(lo, hi), 0);
  if (!fresh) return it->second;
  // Bisection always starts from the lower-numbered end, so either cell asking gets the same
  // point. p stays on lo's field and q off it. After 10 halvings the interval is 1/1024 of the
  // side, and its midpoint is kept.
  const int field = points_.field(lo);
  PlanePoint p = points_.at(lo), q = points_.at(hi);
  for (int k = 0; k < bisections_; ++k) {
    const PlanePoint m = midpoint(p, q);
    (sampler_.field_at(i, j, m.x, m.y) == field ? p : q) = m;
  }
  const int id = points_.add(midpoint(p, q));
  it->second = id;
  return id;
}

// One triangle (counter-clockwise) of a mixed cell: whole, cut in two, or
// cut in three about a point where three fields meet.
void FieldTracer::triangle(int i, int j, std::array<int, 3> v) {
  const int a = points_.field(v[0]), b = points_.field(v[1]), c = points_.field(v[2]);
  if (a == b && b == c) return piece(a, {v[0], v[1], v[2]});
  if (a != b && b != c && a != c) {
    const int x = crossing(i, j, v[0], v[1]), y = crossing(i, j, v[1], v[2]), z = crossing(i, j, v[2], v[0]);
    const PlanePoint px = points_.at(x), py = points_.at(y), pz = points_.at(z);
    // The meeting point is the mean of the three crossings, not a sampled point. Each field gets a
    // quadrilateral from its vertex through its two crossings to g.
    const int g = points_.add({(px.x + py.x + pz.x) / 3, (px.y + py.y + pz.y) / 3});
    piece(a, {v[0], x, g, z});
    piece(b, {v[1], y, g, x});
    piece(c, {v[2], z, g, y});
    segments_.push_back({a, b, x, g});
    segments_.push_back({b, c, y, g});
    segments_.push_back({c, a, z, g});
    return;
  }
  // Turn the odd one to the front.
  if (a == b) v = {v[2], v[0], v[1]};
  else if (a == c) v = {v[1], v[2], v[0]};
  const int odd = points_.field(v[0]), other = points_.field(v[1]);
  const int x = crossing(i, j, v[0], v[1]), y = crossing(i, j, v[2], v[0]);
  // The odd vertex's corner is cut off along x to y, and the other field keeps the quadrilateral
  // that remains.
  piece(odd, {v[0], x, y});
  piece(other, {x, v[1], v[2], y});
  segments_.push_back({odd, other, x, y});
}

// Drops a point that lies on a straight grid line between its neighbours.
std::vector<PlanePoint> without_straight_runs(const std::vector<PlanePoint>& ring) {
  auto in_line = [](PlanePoint a, PlanePoint b, PlanePoint c) {
    // Only exactly equal x or exactly equal y counts, so points along slanted lines are kept.
    return (a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y);
  };
  std::vector<PlanePoint> out;
  for (PlanePoint p : ring) {
    while (out.size() >= 2 && in_line(out[out.size() - 2], out.back(), p)) out.pop_back();
    out.push_back(p);
  }
  while (out.size() >= 3 && in_line(out[out.size() - 2], out.back(), out[0])) out.pop_back();
  while (out.size() >= 3 && in_line(out.back(), out[0], out[1])) out.erase(out.begin());
  return out;
}

std::vector<FieldOutline> FieldTracer::outlines() {
  // Pieces of one field that share a side cancel there; what is left runs
  // round the field.
  std::unordered_map<int, std::unordered_set<std::uint64_t>> open;
  for (const Edge& e : edges_) {
    std::unordered_set<std::uint64_t>& set = open[e.field];
    // An edge whose reverse is already present removes it; otherwise the edge is kept. A side
    // inside one field is met once in each direction, so only the field's border remains.
    if (!set.erase(pair_key(e.to, e.from))) set.insert(pair_key(e.from, e.to));
  }
  std::vector<int> fields;
  for (const auto& [field, set] : open)
    if (!set.empty()) fields.push_back(field);
  // Hash order is unpredictable, and sorting gives outlines in field order.
  std::sort(fields.begin(), fields.end());

  std::vector<FieldOutline> out;
  for (int field : fields) {
    // A multimap, because a point can start more than one remaining edge where a field touches
    // itself at a point.
    std::unordered_multimap<int, int> next;
    for (std::uint64_t key : open[field])
      next.emplace(static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu));
    FieldOutline outline{field, {}};
    while (!next.empty()) {
      auto it = next.begin();
      const int start = it->first;
      std::vector<PlanePoint> ring;
      int at = start;
      // The walk follows edges until it is back at start. It also stops if no edge leaves the
      // current point.
      while (it != next.end()) {
        ring.push_back(points_.at(at));
        at = it->second;
        next.erase(it);
        if (at == start) break;
        it = next.find(at);
      }
      ring = without_straight_runs(ring);
      // A ring left with fewer than 3 points after straightening is dropped.
      if (ring.size() >= 3) outline.rings.push_back(std::move(ring));
    }
    out.push_back(std::move(outline));
  }
  return out;
}

std::vector<FieldBoundary> FieldTracer::boundaries() {
  // Segments between the same two fields, each turned to have the lower
  // field on its left, chained end to start.
  std::unordered_map<std::uint64_t, std::vector<Segment>> by_pair;
  for (Segment s : segments_) {
    // Swapping the fields together with the ends keeps the lower field on the left. For example,
    // {3, 1, x, y} becomes {1, 3, y, x}.
    if (s.left > s.right) s = {s.right, s.left, s.to, s.from};
    by_pair[pair_key(s.left, s.right)].push_back(s);
  }
  std::vector<std::uint64_t> pairs;
  for (const auto& [key, list] : by_pair) pairs.push_back(key);
  std::sort(pairs.begin(), pairs.end());

  std::vector<FieldBoundary> out;
  for (std::uint64_t key : pairs) {
    const std::vector<Segment>& list = by_pair[key];
    std::unordered_multimap<int, int> from;  // point -> segment starting there
    // Points where some segment ends. A segment starting elsewhere begins an open line.
    std::unordered_set<int> ends;
    for (size_t k = 0; k < list.size(); ++k) {
      from.emplace(list[k].from, static_cast<int>(k));
      ends.insert(list[k].to);
    }
    std::vector<bool> used(list.size(), false);
    auto follow = [&](int k) {
      FieldBoundary line{list[static_cast<size_t>(k)].left, list[static_cast<size_t>(k)].right, {}};
      line.points.push_back(points_.at(list[static_cast<size_t>(k)].from));
      while (k >= 0 && !used[static_cast<size_t>(k)]) {
        used[static_cast<size_t>(k)] = true;
        const int to = list[static_cast<size_t>(k)].to;
        line.points.push_back(points_.at(to));
        k = -1;
        // Where several unused segments leave a point, the first in the multimap's order is taken.
        for (auto [it, last] = from.equal_range(to); it != last; ++it)
          if (!used[static_cast<size_t>(it->second)]) { k = it->second; break; }
      }
      out.push_back(std::move(line));
    };
    // Open lines are followed from their real start first. The second pass picks up closed loops,
    // starting at any segment.
    for (size_t k = 0; k < list.size(); ++k)
      if (!used[k] && !ends.count(list[k].from)) follow(static_cast<int>(k));
    for (size_t k = 0; k < list.size(); ++k)
      if (!used[k]) follow(static_cast<int>(k));
  }
  return out;
}

PlaneFields FieldTracer::run() {
  // All nodes are filled before any cell is looked at, because uniform_cell reads the neighbouring
  // cells' nodes.
  for (int j = 0; j <= grid_.ny; ++j)
    for (int i = 0; i <= grid_.nx; ++i) points_.field(points_.node(i, j)) = sampler_.node_field(i, j);
  for (int j = 0; j < grid_.ny; ++j)
    for (int i = 0; i < grid_.nx; ++i) {
      const int f = node_field(i, j);
      if (uniform_cell(i, j, f))
        uniform_sides(i, j, f);
      else
        mixed_cell(i, j);
    }
  PlaneFields fields;
  fields.outlines = outlines();
  fields.boundaries = boundaries();
  fields.node_fields.resize(static_cast<size_t>(points_.node_count()));
  // The node fields keep the node numbering of PointTable, j * (nx + 1) + i.
  for (int id = 0; id < points_.node_count(); ++id) fields.node_fields[static_cast<size_t>(id)] = points_.field(id);
  return fields;
}

}  // namespace

PlaneFields trace_fields(const PlaneGrid& grid, FieldSampler& sampler, int bisections) {
  // Each tracer is used for a single run.
  return FieldTracer(grid, sampler, bisections).run();
}

std::vector<std::vector<PlanePoint>> trace_level(const PlaneGrid& grid, const std::vector<double>& values,
                                                 double level) {
  const int row = grid.nx + 1;
  auto value = [&](int i, int j) { return values[static_cast<size_t>(j * row + i)]; };
  // Crossings by the side's nodes, lower number first; segments between them.
  std::unordered_map<std::uint64_t, int> ids;
  std::vector<PlanePoint> points;
  std::vector<std::array<int, 2>> segments;
  auto cross = [&](int ia, int ja, int ib, int jb) {
    const int a = ja * row + ia, b = jb * row + ib;
    // A new crossing is given the next index in points, and its position is computed only on that
    // first request.
    auto [it, fresh] = ids.try_emplace(pair_key(std::min(a, b), std::max(a, b)), static_cast<int>(points.size()));
    if (fresh) {
      const double va = value(ia, ja), vb = value(ib, jb);
      // s is the fraction of the way from a to b; for example, va 1, vb 3 and level 2 give s 0.5.
      // The two ends lie on different sides of level, so va never equals vb here.
      const double s = (level - va) / (vb - va);
      points.push_back({grid.x(ia) + s * (grid.x(ib) - grid.x(ia)), grid.y(ja) + s * (grid.y(jb) - grid.y(ja))});
    }
    return it->second;
  };
  for (int j = 0; j < grid.ny; ++j)
    for (int i = 0; i < grid.nx; ++i) {
      const double v[4] = {value(i, j), value(i + 1, j), value(i + 1, j + 1), value(i, j + 1)};
      // Cells with any non-finite corner are skipped, so lines break around them.
      if (!std::all_of(v, v + 4, [](double x) { return std::isfinite(x); })) continue;
      const int corner[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      std::vector<int> found;  // crossings in order round the cell
      // A side is crossed when exactly one end is at or above level. Going round the cell, this
      // happens 0, 2 or 4 times.
      for (int k = 0; k < 4; ++k)
        if ((v[k] >= level) != (v[(k + 1) % 4] >= level))
          found.push_back(cross(corner[k][0], corner[k][1], corner[(k + 1) % 4][0], corner[(k + 1) % 4][1]));
      if (found.size() == 2) segments.push_back({found[0], found[1]});
      if (found.size() == 4) {
        // A saddle: the centre's side decides which pairs join.
        const bool centre_high = (v[0] + v[1] + v[2] + v[3]) / 4 >= level;
        if (centre_high == (v[0] >= level)) {
          segments.push_back({found[0], found[3]});
          segments.push_back({found[1], found[2]});
        } else {
          segments.push_back({found[0], found[1]});
          segments.push_back({found[2], found[3]});
        }
      }
    }
  // Chain the segments through their shared points.
  std::vector<std::array<int, 2>> touching(points.size(), {-1, -1});
  for (size_t s = 0; s < segments.size(); ++s)
    for (int p : segments[s]) {
      auto& t = touching[static_cast<size_t>(p)];
      (t[0] < 0 ? t[0] : t[1]) = static_cast<int>(s);
    }
  std::vector<bool> used(segments.size(), false);
  std::vector<std::vector<PlanePoint>> lines;
  auto follow = [&](int p, int s) {
    std::vector<PlanePoint> line{points[static_cast<size_t>(p)]};
    while (s >= 0 && !used[static_cast<size_t>(s)]) {
      used[static_cast<size_t>(s)] = true;
      const auto& seg = segments[static_cast<size_t>(s)];
      p = seg[0] == p ? seg[1] : seg[0];
      line.push_back(points[static_cast<size_t>(p)]);
      const auto& t = touching[static_cast<size_t>(p)];
      // The walk goes on through the other segment at p, and -1 ends it.
      s = t[0] == s ? t[1] : t[0];
    }
    lines.push_back(std::move(line));
  };
  // Lines are started first at points touched by one segment only, so open lines run from end to
  // end. Closed loops are left for the second pass.
  for (size_t p = 0; p < points.size(); ++p)
    if (touching[p][1] < 0 && touching[p][0] >= 0 && !used[static_cast<size_t>(touching[p][0])])
      follow(static_cast<int>(p), touching[p][0]);
  for (size_t s = 0; s < segments.size(); ++s)
    if (!used[s]) follow(segments[s][0], static_cast<int>(s));
  return lines;
}

}  // namespace map
