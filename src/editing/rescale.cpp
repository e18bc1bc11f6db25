/*
 * Rescales the power-law creep reference stress when its exponent is edited, so that Srsplc to the
 * power n stays the same. The pure function computes the power and rejects unusable operands or
 * results. The screen-level function acts only for n-plc, must run before the caller stores the
 * new exponent, and redraws the stress on its data line.
 */
#include "editing/rescale.h"

#include <cmath>

#include "console/format.h"
#include "editing/data_lines.h"

namespace editing {

std::optional<double> rescaled_reference_stress(double stress, double old_exponent,
                                                double new_exponent) {
  if (!(stress > 0) || new_exponent == 0 || !std::isfinite(stress) ||
      !std::isfinite(old_exponent) || !std::isfinite(new_exponent))
    return std::nullopt;
  // Computes stress^(old/new) as exp(old/new · ln stress); for example 100 with 5 → 4 gives
  // 100^1.25 ≈ 316.23.
  const double rescaled = std::exp(old_exponent / new_exponent * std::log(stress));
  // A result of 0 or infinity could never be rescaled back.
  if (!(rescaled > 0) || !std::isfinite(rescaled)) return std::nullopt;
  return rescaled;
}

void rescale_reference_stress(platform::Console& console, material::MaterialDataSet& data,
                              int index, double new_exponent, int stress_row) {
  // The stored n-plc still holds the old exponent here; storing the new one first would make the
  // ratio 1 and leave Srsplc unchanged.
  if (index != material::p_n_plc) return;
  const std::optional<double> stress = rescaled_reference_stress(
      data.parameters[material::p_srs_plc], data.parameters[material::p_n_plc], new_exponent);
  if (!stress) return;
  data.parameters[material::p_srs_plc] = *stress;
  console.gotoxy(kValueColumn, stress_row);
  console.text_color(platform::light_grey);
  console::write_number(console, *stress);
  // The colour goes back to yellow for the editing that follows.
  console.text_color(platform::yellow);
}

}  // namespace editing
