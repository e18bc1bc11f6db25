// The graphics screen of the map: starting graphics, the plot area, and the
// text coordinates in which every text and text box of the plot is placed.
//
// Text coordinates span 639 by 199 units, origin top left, whatever the
// mode; a point (x, y) is drawn at pixel (rnd(sx * x), rnd(sy * y)). In
// them the plot area spans x 80..580 and y 10..190.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"

namespace map {

// The graphics state of the map, set by init_graphics and kept for the run.
struct Plot {
  platform::Graphics* graphics = nullptr;
  int driver = 0, mode = 0;
  int max_x = 0, max_y = 0;  // the largest pixel coordinates
  int colour = 0;            // everything is drawn in the highest colour
  int x0 = 0, y0 = 0;        // the plot area's top left pixel
  int w = 0, h = 0;          // its width and height in pixels
  int x1 = 0, y1 = 0;        // x0 + w, y0 + h
  double sx = 1, sy = 1;     // pixels per text unit: max_x / 639, max_y / 199
};

// x rounded to the nearest integer, halves away from zero. Values beyond
// the reach of screen coordinates (and NaN, as 0) are pulled in, so odd data
// never reaches the drawing as undefined arithmetic.
int rnd(double x);

// The plot area and text scales of a screen with these largest coordinates.
Plot plot_geometry(int max_x, int max_y);

// Starts graphics for the map: the 640x400 mode with `olivetti_plot` (/o),
// else the 640x200 mode with `cga_plot` (/c), else the detected one. On
// failure writes the graphics error on the console and ends the program
// with exit code 6 (ProgramExit).
Plot init_graphics(platform::Graphics& graphics, platform::Console& console, bool olivetti_plot,
                   bool cga_plot);

// init_graphics with the driver and mode given.
Plot start_graphics(platform::Graphics& graphics, platform::Console& console, int driver, int mode);

// The plot of graphics that have been started.
Plot plot_of(platform::Graphics& graphics);

// The highest colour, texts left-aligned and vertically centred (a text's y
// is its middle), the full screen as the viewport with clipping.
void reset_drawing(const Plot& plot);

// Writes a text at a point in text coordinates, in the current viewport.
void text_at(const Plot& plot, double x, double y, std::string_view text);

// Writes the first 16 characters of `s` downwards from (x, y), one under
// the other, each (text height + 1) text units below the one before.
void vertical_text_at(const Plot& plot, double x, double y, std::string_view s);

// Outlines the box (x1, y1)..(x2, y2), given in text coordinates and pulled
// inside the plot area's frame, then clears it when the graphics accept it
// as a viewport; a box they refuse (an inverted one) keeps its outline.
// Leaves the full screen as the viewport.
void clear_box(const Plot& plot, double x1, double y1, double x2, double y2);

// Writes a message at the top left of the current viewport; with a
// diagnostic file (the diagnostic build) also as a line in it.
void show_map_message(const Plot& plot, std::string_view text, platform::TextWriter* diagnostic_file);

}  // namespace map
