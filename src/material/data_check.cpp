/*
 * Compares a material's parameters and map-control variables with their expected ranges and turns
 * each value outside into a message. find_values_out_of_range gathers the findings, screen_message
 * and report_message format one finding each, and the two check functions send the messages to the
 * framed screen or to the printer and listing file. The overloads without a TableSet use
 * korvel_tables. Both checks return true only when a parameter is out of range; variable findings
 * are reported but do not count.
 */
#include "material/data_check.h"

#include "console/frame.h"

#include "console/pascal_format.h"
#include "material/tables.h"

namespace material {
namespace {

// The finding's flag picks the table. The index is 0-based for parameters and 1-based for
// variables, as find_values_out_of_range produces them.
QuantityInfo info_of(const TableSet& tables, const OutOfRange& finding) {
  return finding.parameter ? parameter_info(tables, finding.index)
                           : variable_info(tables, finding.index);
}

// "       DESC=  VALUE  UNIT", the second line of every message.
std::string value_line(const OutOfRange& finding, const QuantityInfo& info) {
  return "       " + std::string(info.description) + "=  " + number_text(finding.value) + "  " +
         std::string(info.unit);
}

bool any_parameter(const std::vector<OutOfRange>& findings) {
  for (const OutOfRange& finding : findings)
    if (finding.parameter) return true;
  return false;
}

}  // namespace

bool out_of_range(double value, const ExpectedRange& range) {
  // The test is written as the negation of the in-range test, so a NaN, which fails both
  // comparisons, counts as outside.
  return !(value >= range.low && value <= range.high);
}

std::vector<OutOfRange> find_values_out_of_range(MaterialDataSet& data) {
  return find_values_out_of_range(korvel_tables(), data);
}

std::vector<OutOfRange> find_values_out_of_range(const TableSet& tables, MaterialDataSet& data) {
  std::vector<OutOfRange> findings;
  for (int i = 0; i < tables.parameter_count; ++i) {
    const ExpectedRange range = parameter_range(tables, data, i);
    if (out_of_range(data.parameters[i], range))
      findings.push_back({true, i, data.parameters[i], range});
  }
  // This runs after the parameter loop and before the variable loop, so parameters are judged on
  // their values as given and variables on the limited ones. The variable findings therefore carry
  // the limited values.
  limit_variables(tables, data);
  for (int i = 1; i <= tables.variable_count; ++i) {
    const ExpectedRange range = variable_range(tables, data, i);
    if (out_of_range(data.variables[i], range))
      findings.push_back({false, i, data.variables[i], range});
  }
  return findings;
}

std::vector<std::string> screen_message(const OutOfRange& finding) {
  return screen_message(korvel_tables(), finding);
}

std::vector<std::string> screen_message(const TableSet& tables, const OutOfRange& finding) {
  const QuantityInfo info = info_of(tables, finding);
  const std::string description(info.description);
  const std::string unit(info.unit);
  const std::string low = number_text(finding.range.low);
  const std::string high = number_text(finding.range.high);
  // The parameter message puts the low end straight after '=' and ends with an empty line. The
  // variable message pads with two spaces and has no empty line, so successive variable messages
  // follow without a gap.
  if (finding.parameter)
    return {"    " + description + "  outside expected range",
            value_line(finding, info),
            "       Anticipated  Range          =" + low + "  " + unit,
            "                                 to " + high + "  " + unit,
            ""};
  return {"   " + description + "  outside expected range     ",
          value_line(finding, info),
          "       Anticipated  Range          =  " + low + "  " + unit,
          "                                 to " + high + "  " + unit};
}

std::vector<std::string> report_message(const OutOfRange& finding) {
  return report_message(korvel_tables(), finding);
}

std::vector<std::string> report_message(const TableSet& tables, const OutOfRange& finding) {
  const QuantityInfo info = info_of(tables, finding);
  // "PARAMETER" and "VARIABLE " are both nine characters, so the index field starts in the same
  // column in both titles.
  const std::string index = console::format_integer(finding.index, 3);
  const std::string range = number_text(finding.range.low) + " to " +
                            number_text(finding.range.high) + "  " + std::string(info.unit);
  if (finding.parameter)
    return {"       PARAMETER" + index + " OUTSIDE EXPECTED RANGE.",
            value_line(finding, info),
            "       Anticipated  Range          =" + range,
            ""};
  return {"       VARIABLE " + index + " OUTSIDE EXPECTED RANGE.",
          value_line(finding, info),
          "       Anticipated  Range          =  " + range,
          ""};
}

bool check_input_data_on_screen(platform::Io& io, std::string_view program_name, MaterialDataSet& data,
                                const std::string& name, bool fast_run) {
  platform::Console& console = io.console;
  console::draw_screen_frame(console);
  const platform::Rect standard = console.window_rect();
  console.text_background(platform::black);
  console.gotoxy(1, 2);
  // Row 2 is blanked across all 61 columns first, so nothing from an earlier title is left beside
  // the new one.
  console.write(std::string(61, ' '));
  console.gotoxy(1, 2);
  console.write(" " + std::string(program_name) + "     CHECK  ON  INPUT DATA  FOR   ");
  console.text_color(platform::white);
  // Only the name is in white; the title before it keeps the color it was written in.
  console.write(name);
  console.gotoxy(1, 24);
  console.write(std::string(61, ' '));
  console.gotoxy(1, 24);
  console.write("                PRESS SPACE BAR TO CONTINUE                  ");
  // From here on, messages are written inside the work area, away from the title on row 2 and the
  // prompt on row 24.
  console.window(kWorkArea.left, kWorkArea.top, kWorkArea.right, kWorkArea.bottom);

  const std::vector<OutOfRange> findings = find_values_out_of_range(data);
  for (const OutOfRange& finding : findings) {
    for (const std::string& line : screen_message(finding)) console.writeln(line);
    if (!fast_run) {
      // Any key goes on, control-C included; an extended key is one key.
      if (io.keyboard.read_key() == 0) io.keyboard.read_key();
    }
  }

  console.text_color(platform::yellow);
  console.writeln();
  console.writeln("     ------------  DATA  CHECK  COMPLETE  ------------");
  // This puts back the window found right after the frame was drawn.
  console.window(standard.left, standard.top, standard.right, standard.bottom);
  return any_parameter(findings);
}

bool check_input_data_in_report(MaterialDataSet& data, const ListingDestinations& destinations) {
  const std::vector<OutOfRange> findings = find_values_out_of_range(data);
  for (const OutOfRange& finding : findings) {
    const std::vector<std::string> message = report_message(finding);
    // A null printer or an empty file name skips that destination; the printer gets each message
    // before the file does.
    if (destinations.printer)
      for (const std::string& line : message) destinations.printer->write_line(line);
    if (!destinations.file_name.empty()) append_lines_to_file(destinations.file_name, message);
  }
  return any_parameter(findings);
}

}  // namespace material
