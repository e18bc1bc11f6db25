// Helpers of the map's drawing tests: a plot on a fresh screen, and
// questions about what the screen and its recorded drawing hold.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "map/map_state.h"
#include "map/plot.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace map::testing {

// Graphics started as the map starts them, drawing defaults set.
struct PlotScreen {
  explicit PlotScreen(bool olivetti = false, bool cga = false) {
    plot = init_graphics(graphics, console, olivetti, cga);
    reset_drawing(plot);
  }
  platform::Console console;
  platform::Graphics graphics;
  Plot plot;
};

// The recorded texts that read exactly `text`.
inline std::vector<platform::TextPrimitive> texts_reading(const platform::Graphics& g, const std::string& text) {
  std::vector<platform::TextPrimitive> found;
  for (const platform::Primitive& p : g.primitives())
    if (const auto* t = std::get_if<platform::TextPrimitive>(&p); t && t->text == text) found.push_back(*t);
  return found;
}

inline std::vector<platform::LinePrimitive> lines(const platform::Graphics& g) {
  std::vector<platform::LinePrimitive> found;
  for (const platform::Primitive& p : g.primitives())
    if (const auto* l = std::get_if<platform::LinePrimitive>(&p)) found.push_back(*l);
  return found;
}

inline int lit_in(const platform::Graphics& g, platform::ScreenRect r) {
  int n = 0;
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) n += g.pixel(x, y) != 0;
  return n;
}

// The field at a stress in a column, as its boundary table says.
inline MechanismId field_at(const BoundaryTable& table, double lambda) {
  for (int k = 1; k <= table.count; ++k)
    if (lambda <= table.record[k].mid_stress) return table.record[k].lo_mech;
  return table.record[table.count].hi_mech;
}

// Whether a boundary of the table lies within `distance` of a stress.
inline bool near_boundary(const BoundaryTable& table, double lambda, double distance) {
  for (int k = 1; k <= table.count; ++k)
    if (std::abs(table.record[k].mid_stress - lambda) <= distance) return true;
  return false;
}

}  // namespace map::testing
