// Keeping the reference stress of power-law creep consistent when its
// exponent is edited: the creep rate goes with (stress / Srsplc)^n, so
// Srsplc^n is kept unchanged.
#pragma once

#include <optional>

#include "material/data_set.h"
#include "platform/console.h"

namespace editing {

// `stress`^(old_exponent / new_exponent), or nothing when that is undefined
// or unusable: a stress that is not positive, a new exponent of 0, an
// operand or a result that is not a finite positive number.
std::optional<double> rescaled_reference_stress(double stress, double old_exponent,
                                                double new_exponent);

// When `index` is n-plc, whose parameter still holds the old exponent,
// rescales Srsplc for `new_exponent` and shows it in light grey on its data
// line, on `stress_row` of the page; the colour returns to yellow. When the
// rescaled value is undefined, Srsplc and its line stay as they are.
void rescale_reference_stress(platform::Console& console, material::MaterialDataSet& data,
                              int index, double new_exponent, int stress_row);

}  // namespace editing
