// The low-temperature cutoff report: when the map's temperature grid starts
// below the temperature at which the diffusion rates can still be computed,
// the report says so in the diagnostic file, on the printer and in the
// listing file, each with its own indentation and framing.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/printer.h"

namespace material {

enum class CutoffDestination { diagnostic_file, printer, listing_file };

// The figures of the physics preparation: the number of temperature steps
// below the cutoff, and the cutoff as a fraction of the melting point and
// in kelvin.
struct LowTemperatureCutoff {
  int steps = 0;
  double fraction = 0;
  double kelvin = 0;
};

// The lines of the report for one destination, without line ends.
std::vector<std::string> cutoff_report_lines(CutoffDestination destination, const std::string& name,
                                             const LowTemperatureCutoff& cutoff);

// The report into the diagnostic file, onto the printer, or appended to the
// listing file (opened and closed again). Nothing is written when no step
// lies below the cutoff.
void report_low_temperature_cutoff(platform::TextWriter& diagnostic_file, const std::string& name,
                                   const LowTemperatureCutoff& cutoff);
void report_low_temperature_cutoff(platform::Printer& printer, const std::string& name,
                                   const LowTemperatureCutoff& cutoff);
void report_low_temperature_cutoff(const std::string& listing_file, const std::string& name,
                                   const LowTemperatureCutoff& cutoff);

}  // namespace material
