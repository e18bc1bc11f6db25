// How a figure file is made: its page size, the resolution of an image, and
// the format its name asks for.
#pragma once

#include <optional>
#include <string>

namespace figure {

struct FigureOptions {
  double width = 160;   // mm; a journal column and a half
  double height = 120;  // mm
  int dpi = 300;        // PNG only
};

enum class FigureFormat { pdf, svg, png, html };

// The format a file name asks for by its ending (".pdf", ".svg", ".png" or
// ".html", in any case); nothing for any other name.
std::optional<FigureFormat> figure_format_for(const std::string& name);

// The pixel size of a PNG of `mm` millimetres at `dpi`.
int pixels_for(double mm, int dpi);

}  // namespace figure
