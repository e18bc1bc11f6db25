// PDF pages and PNG images of a figure through Cairo, texts set by Pango.
// The libraries are opened when the first figure is drawn, not linked:
// programs that draw no figure start as fast as before.
#pragma once

#include <functional>
#include <string>

#include "figure/canvas.h"
#include "figure/figure_options.h"

namespace figure {

// Draws a page of options.width x options.height mm with `draw` on a
// Cairo canvas and returns the bytes of the PDF (fonts embedded) or of the
// PNG (options.dpi, white background). On failure (the libraries cannot be
// opened, Cairo reports an error) returns false with the reason in `error`.
bool cairo_figure_bytes(FigureFormat format, const FigureOptions& options,
                        const std::function<void(Canvas&)>& draw, std::string& bytes,
                        std::string& error);

}  // namespace figure
