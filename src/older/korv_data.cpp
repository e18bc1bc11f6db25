/*
 * Carries out korv's reading of a material, its data check and its input listing on top of the
 * shared material routines, always with korv_tables(). read_korv_material fills the Stash from the
 * parameter file and records the read. check_korv_data sends each finding through report to the
 * screen and, optionally, to a printer or to the listing file's lines. korv_listing_lines builds
 * the text that either the printer or the listing file receives.
 */
#include "older/korv_data.h"

#include "console/frame.h"
#include "material/data_check.h"
#include "material/data_files.h"
#include "material/file_lines.h"
#include "material/listing.h"
#include "material/ranges.h"
#include "material/screen.h"
#include "material/tables.h"
#include "older/korv_options.h"
#include "older/korv_tables.h"

namespace older {
namespace {

using material::MaterialDataSet;
using material::OutOfRange;

// The frame line is the six-blank indent followed by 61 '=' characters.
const std::string kIndent(6, ' ');
const std::string kFrame = kIndent + std::string(61, '=');

// The screen message is always written; the report form goes to the printer, the file lines, or
// both when both are set.
void report(platform::Console& console, const OutOfRange& finding, const CheckReports& reports) {
  for (const std::string& line : material::screen_message(korv_tables(), finding))
    console.writeln(line);
  const std::vector<std::string> message = material::report_message(korv_tables(), finding);
  if (reports.printer)
    for (const std::string& line : message) reports.printer->write_line(line);
  if (reports.file_lines) reports.file_lines->insert(reports.file_lines->end(), message.begin(), message.end());
}

}  // namespace

void read_korv_material(platform::Io& io, const std::string& parameter_file,
                        const std::string& name, material::Stash& stash) {
  platform::Console& console = io.console;
  material::show_message(console, platform::white, "                   READING  THE  DATA         ");
  console.text_color(platform::yellow);
  // The stash is cleared first, so a missing file leaves it empty.
  stash.entries.clear();
  std::string bytes;
  if (!material::read_file(parameter_file, bytes)) {
    material::show_message(console, platform::red,
                           "      NO DATA FILE FOUND !! (" + parameter_file + ")    ");
    console.text_color(platform::yellow);
    // A 0 key starts an extended key, so its second code is read as well.
    if (io.keyboard.read_key() == 0) io.keyboard.read_key();
    return;
  }
  // A result above zero is reported as a full stash, but the lines collected are still remembered
  // below.
  if (material::collect_stash(material::split_lines(bytes), name, stash) > 0) {
    console.gotoxy(1, material::kMessageRow);
    console.write("Stash full at " + name + ". Too many data items for this material.");
  }
  material::remember_read(korv_tables(), parameter_file, name, bytes, stash);
}

bool check_korv_data(platform::Io& io, MaterialDataSet& data, const std::string& name,
                     const CheckReports& reports, const std::optional<double>& grain_size_read) {
  const material::TableSet& tables = korv_tables();
  platform::Console& console = io.console;
  console::draw_screen_frame(console);
  console.gotoxy(1, 2);
  console.write(" " + std::string(kKorvTitle) + "     CHECK  ON  INPUT DATA  FOR   ");
  console.text_color(platform::white);
  console.write(name);
  console.text_color(platform::yellow);
  console.gotoxy(1, 5);

  bool concern = false;
  // Starts at 0, so the IMC parameter is checked too; only these findings and the grain size set
  // the concern flag.
  for (int i = 0; i < tables.parameter_count; ++i) {
    const material::ExpectedRange range = material::parameter_range(tables, data, i);
    if (!material::out_of_range(data.parameters[i], range)) continue;
    concern = true;
    report(console, {true, i, data.parameters[i], range}, reports);
  }
  // A grain size above the limit is most likely one in micrometres, written
  // by korvel into the shared file: told as read, before or after the limit
  // hid it.
  double grain_size = data.variables[material::v_kor_gsz];
  // The loader kept the value read only when it was above grain_high. If the data set now holds
  // exactly that limit, the value read is checked instead. For example, a value of 5e-3 that was
  // cut to the limit is reported as 5e-3.
  if (grain_size_read && grain_size == tables.limits.grain_high) grain_size = *grain_size_read;
  const material::ExpectedRange grain_range =
      material::variable_range(tables, data, material::v_kor_gsz);
  // Only the upper bound counts here; a small grain size is left to the variable loop.
  if (grain_size > grain_range.high) {
    concern = true;
    report(console, {false, material::v_kor_gsz, grain_size, grain_range}, reports);
  }
  // Variables are limited before their check, so the loop sees the working values; its findings do
  // not set the concern flag.
  material::limit_variables(tables, data);
  for (int i = 1; i <= tables.variable_count; ++i) {
    const material::ExpectedRange range = material::variable_range(tables, data, i);
    if (material::out_of_range(data.variables[i], range))
      report(console, {false, i, data.variables[i], range}, reports);
  }

  console.text_color(platform::yellow);
  console.writeln();
  console.writeln("     ------------  DATA  CHECK  COMPLETE  ------------");
  return concern;
}

std::vector<std::string> korv_listing_lines(const MaterialDataSet& data, const std::string& name,
                                            const std::string& time_text) {
  const material::TableSet& tables = korv_tables();
  const std::string program = kKorvTitle;
  std::vector<std::string> lines = {
      kFrame,
      kIndent + program + "     INPUT  PARAMETERS for  " + name,
      kFrame,
      "",
      "0   Isomechanical Class:" + std::string(material::class_name(tables, data.isomechanical_class)),
  };
  // Starts at 1 because parameter 0 is shown above as the class name.
  for (int i = 1; i < tables.parameter_count; ++i)
    lines.push_back(material::quantity_line(i, material::parameter_info(tables, i), data.parameters[i]));
  // Blank lines and frames separate the parameter block from the variable block.
  lines.insert(lines.end(), {"", kFrame, "", "", "", "", kFrame,
                             kIndent + program + "     INPUT  VARIABLES for  " + name, kFrame, ""});
  for (int i = 1; i <= tables.variable_count; ++i)
    lines.push_back(material::quantity_line(i, material::variable_info(tables, i), data.variables[i]));
  lines.insert(lines.end(), {"", kFrame, "Time " + time_text});
  return lines;
}

}  // namespace older
