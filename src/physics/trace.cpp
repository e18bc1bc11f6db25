/*
 * Writes the physics constants to the diagnostic file as fixed-width text, using console's
 * format_exponent and format_fixed for every number. The map-wide constants are written once; the
 * per-column constants come in two layouts, several per line or one per line; mechanism short
 * names are written without line ends.
 */
#include "physics/trace.h"

#include <utility>

#include "console/pascal_format.h"

namespace physics {

using console::format_exponent;
using console::format_fixed;

void write_reference_stress(platform::TextWriter& out, const MapConstants& map) {
  out.write_line(" Normalised Ref.Stress : " + format_exponent(map.sr, 7));
  // The inverse is printed as a fixed number with three decimals; for the copper sample, sr shows
  // as 2.0E-0003 and its inverse as 506.867.
  out.write_line(" Inverted (Hale & Orme) : " + format_fixed(1 / map.sr, 7, 3));
}

void write_map_constants(platform::TextWriter& out, const MapConstants& map) {
  write_reference_stress(out, map);
  out.write_line(" Exponential fix number is: " + format_fixed(map.exp_fix, 10, 4));
}

void write_temperature_constants(platform::TextWriter& out, const TemperatureConstants& c) {
  out.write_line();
  out.write_line(" Normalised Temperature  " + format_fixed(c.t, 8, 4));
  // Each line pairs the even-numbered diffusion label with the odd one, so fb and fv share a line,
  // and so do fp and fc.
  out.write_line(" diffusion2=" + format_exponent(c.fb, 9) +
                 " diffusion1=" + format_exponent(c.fv, 9));
  out.write_line(" diffusion4=" + format_exponent(c.fp, 9) +
                 " diffusion3=" + format_exponent(c.fc, 9));
  out.write_line(" dorn      =" + format_exponent(c.aht, 9) + " dornLT1   =" +
                 format_exponent(c.alt1, 9) + "  dornLT2   =" + format_exponent(c.alt2, 9));
}

void write_column_constants(platform::TextWriter& out, const TemperatureConstants& c) {
  // These are the same labels and values that write_temperature_constants writes; the last label
  // keeps its two leading spaces from the several-per-line layout.
  const std::pair<const char*, double> lines[] = {
      {" diffusion2=", c.fb}, {" diffusion1=", c.fv},  {" diffusion4=", c.fp},
      {" diffusion3=", c.fc}, {" dorn      =", c.aht}, {" dornLT1   =", c.alt1},
      {"  dornLT2   =", c.alt2},
  };
  out.write_line();
  out.write_line(" Normalised Temperature  " + format_fixed(c.t, 8, 4));
  for (const auto& [label, value] : lines) out.write_line(label + format_exponent(value, 9));
}

void write_mechanism_name(platform::TextWriter& out, int id) {
  // write adds no line end, so names written one after another run together.
  out.write(std::string(mechanism_short_name(id)));
}

}  // namespace physics
