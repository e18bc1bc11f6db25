// The map as a page to explore in a browser: the figure's SVG inline, at
// the window's width, and under the pointer every rate of the point, its
// temperature, stress and dominant mechanism and how far the next field
// is; points pinned into a table, layers shown or hidden, and what the map
// was made from. One self-contained file that asks for nothing over a
// network, written from the template page_template.html with the script
// page_script.js and the numbers of map_readout.
#pragma once

#include <string>

#include "map/map_figure.h"
#include "map/map_readout.h"
#include "material/data_set.h"

namespace figure {

// The page of a map whose figure `svg` draws; `made_by` names the program
// and its version.
std::string html_page(const map::MapFigure& figure, const std::string& svg, const map::MapReadout& readout,
                      const material::MaterialDataSet& data, const std::string& made_by);

// The base64 text of `bytes` (RFC 4648, with padding).
std::string base64(const std::string& bytes);

// The marks of a quantity's trees packed two bits each, four to a byte,
// the first in the highest bits.
std::string packed_marks(const std::string& marks);

}  // namespace figure
