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

// A PNG figure is drawn whole in memory, four bytes a pixel, at most
// kMostPngBytes and kMostPngPixels a side (the drawing library's limit).
constexpr double kMostPngBytes = 1024.0 * 1024 * 1024;
constexpr int kMostPngPixels = 32767;

// Why a PNG figure of `options` cannot be drawn ("" when it can): its size
// in pixels and memory against those limits.
std::string png_size_refusal(const FigureOptions& options);

}  // namespace figure
