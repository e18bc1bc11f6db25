// Helpers of the map's drawing tests: a plot on a fresh screen, and
// questions about what the screen and its recorded drawing hold.
#pragma once

#include <string>
#include <vector>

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

}  // namespace map::testing
