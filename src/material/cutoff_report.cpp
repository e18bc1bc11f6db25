/*
 * Formats the low-temperature cutoff report and writes it to one of three destinations.
 * cutoff_report_lines builds the lines for a destination, and each report_low_temperature_cutoff
 * overload sends them, skipping the report when no temperature step lies below the cutoff.
 */
#include "material/cutoff_report.h"

#include "console/pascal_format.h"
#include "material/listing.h"

namespace material {

std::vector<std::string> cutoff_report_lines(CutoffDestination destination, const std::string& name,
                                             const LowTemperatureCutoff& cutoff) {
  const std::string rule(40, '=');
  const std::string fraction = console::format_fixed(cutoff.fraction, 6, 3);
  const std::string kelvin = console::format_fixed(cutoff.kelvin, 6, 0);
  // The diagnostic version indents by one space, uses a single rule and adds the count of bad
  // steps. The printer and listing versions frame the title between two rules and leave the count
  // out.
  if (destination == CutoffDestination::diagnostic_file) {
    return {"",
            " " + rule,
            " LOW TEMPERATURE CUTTOFF for  " + name,
            "",
            " Due to floating-point inaccuracies,the diffusion rates",
            " can only be calculated properly above " + fraction + " Tm",
            " i.e., above " + kelvin + " degrees K.",
            " Number of bad temperature steps is: " + std::to_string(cutoff.steps)};
  }
  // Printer lines are indented by 3 spaces and listing-file lines by 6.
  const std::string indent(destination == CutoffDestination::printer ? 3 : 6, ' ');
  std::vector<std::string> lines = {"",
                                    indent + rule,
                                    indent + "LOW TEMPERATURE CUTTOFF for  " + name,
                                    indent + rule,
                                    "",
                                    indent + "Due to floating-point inaccuracies,the diffusion rates",
                                    indent + "can only be calculated properly above " + fraction + " Tm",
                                    indent + "i.e., above " + kelvin + " degrees K."};
  // Only the listing file gets a closing empty line, which sets the report apart from whatever is
  // appended after it.
  if (destination == CutoffDestination::listing_file) lines.push_back("");
  return lines;
}

void report_low_temperature_cutoff(platform::TextWriter& diagnostic_file, const std::string& name,
                                   const LowTemperatureCutoff& cutoff) {
  // A step count of zero or below means no report.
  if (cutoff.steps < 1) return;
  for (const std::string& line : cutoff_report_lines(CutoffDestination::diagnostic_file, name, cutoff))
    diagnostic_file.write_line(line);
}

void report_low_temperature_cutoff(platform::Printer& printer, const std::string& name,
                                   const LowTemperatureCutoff& cutoff) {
  if (cutoff.steps < 1) return;
  for (const std::string& line : cutoff_report_lines(CutoffDestination::printer, name, cutoff))
    printer.write_line(line);
}

void report_low_temperature_cutoff(const std::string& listing_file, const std::string& name,
                                   const LowTemperatureCutoff& cutoff) {
  if (cutoff.steps < 1) return;
  append_lines_to_file(listing_file,
                       cutoff_report_lines(CutoffDestination::listing_file, name, cutoff));
}

}  // namespace material
