// The texts in boxes of the map: the information box in the top right
// quarter of the plot area, and the contour legend at the bottom left.
#pragma once

#include <string>

#include "map/plot.h"
#include "material/data_set.h"
#include "platform/clock.h"

namespace map {

// Clears the top right quarter of the plot area (the contours leave it
// free) and writes in it the material name, the grain size (KorGsz, in
// micrometres; in nanometres below 0.1) and today's date.
void draw_info_box(const Plot& plot, const material::MaterialDataSet& data,
                   const std::string& material_name, platform::Clock& clock);

// The same with the grain size written as `grain_size_text`.
void draw_info_box(const Plot& plot, const std::string& grain_size_text,
                   const std::string& material_name, platform::Clock& clock);

// The box naming the lowest and the highest contour level (1/s).
void draw_contour_legend(const Plot& plot, double first_level, double last_level);

}  // namespace map
