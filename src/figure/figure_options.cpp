/*
 * Maps a file name to a figure format by its ending, and sizes a PNG in pixels to check it against
 * the memory and side limits set in the header.
 */
#include "figure/figure_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace figure {

std::optional<FigureFormat> figure_format_for(const std::string& name) {
  auto ends_with = [&](const char* ending) {
    const std::string e = ending;
    // The name must be longer than the ending, so ".pdf" alone is no PDF.
    if (name.size() <= e.size()) return false;
    // Only the name's tail is lowercased; the endings are written in lowercase already, so
    // "Map.PDF" matches ".pdf".
    return std::equal(e.begin(), e.end(), name.end() - static_cast<long>(e.size()),
                      [](char e, char n) { return std::tolower(static_cast<unsigned char>(n)) == e; });
  };
  if (ends_with(".pdf")) return FigureFormat::pdf;
  if (ends_with(".svg")) return FigureFormat::svg;
  if (ends_with(".png")) return FigureFormat::png;
  if (ends_with(".html")) return FigureFormat::html;
  return std::nullopt;
}

// Millimetres to inches to pixels, rounded, and never below 1. For example, 160 mm at 300 dpi is
// 160 / 25.4 × 300 ≈ 1889.8, which rounds to 1890.
int pixels_for(double mm, int dpi) { return std::max(1, static_cast<int>(std::lround(mm / 25.4 * dpi))); }

std::string png_size_refusal(const FigureOptions& options) {
  const int width = pixels_for(options.width, options.dpi), height = pixels_for(options.height, options.dpi);
  // Four bytes a pixel, in MiB. The default 160 × 120 mm at 300 dpi is 1890 × 1417 pixels, about
  // 10.2 MB.
  const double megabytes = 4.0 * width * height / (1024 * 1024);
  // Each side and the memory must all be within limit; the byte limit divided this way is 1024 MB.
  if (width <= kMostPngPixels && height <= kMostPngPixels && megabytes <= kMostPngBytes / (1024 * 1024)) return "";
  char text[200];
  std::snprintf(text, sizeof text,
                "a PNG figure of %d x %d pixels needs %.0f MB; the most is %.0f MB and %d pixels a side (a lower "
                "--dpi= or --figure-size=)",
                width, height, megabytes, kMostPngBytes / (1024 * 1024), kMostPngPixels);
  return text;
}

}  // namespace figure
