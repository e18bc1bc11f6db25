#include "figure/figure_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace figure {

std::optional<FigureFormat> figure_format_for(const std::string& name) {
  auto ends_with = [&](const char* ending) {
    const std::string e = ending;
    if (name.size() <= e.size()) return false;
    return std::equal(e.begin(), e.end(), name.end() - static_cast<long>(e.size()),
                      [](char e, char n) { return std::tolower(static_cast<unsigned char>(n)) == e; });
  };
  if (ends_with(".pdf")) return FigureFormat::pdf;
  if (ends_with(".svg")) return FigureFormat::svg;
  if (ends_with(".png")) return FigureFormat::png;
  if (ends_with(".html")) return FigureFormat::html;
  return std::nullopt;
}

int pixels_for(double mm, int dpi) { return std::max(1, static_cast<int>(std::lround(mm / 25.4 * dpi))); }

}  // namespace figure
