// The width of a text in the figure's font (DejaVu Sans), without asking a
// font library: label placement is worked out once for every format, and
// the SVG needs no library at all.
#pragma once

#include <string_view>

namespace figure {

// The advance width of `utf8` set in `size` points, in mm.
double text_width(std::string_view utf8, double size);

// Heights above and below the baseline, in mm, of capitals and digits
// (cap height) and of descenders, for `size` points.
double cap_height(double size);
double descent(double size);

}  // namespace figure
