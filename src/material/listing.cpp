/*
 * Builds the input-data listing of a material data set as a list of lines, then sends those lines
 * to a printer or to a file. input_listing_lines lays out the header, the parameters, the
 * variables and the reference text, each section framed by a 67-character rule. The printer and
 * file writers only output what it returns. A printed listing needs start_printer_listing before
 * it and end_printer_listing after it; these frame it in the control codes of the printer type and
 * close the print job. A file that cannot be opened turns its errno into a run-time error.
 */
#include "material/listing.h"

#include <cerrno>

#include "console/format.h"
#include "console/pascal_format.h"
#include "material/tables.h"
#include "platform/files.h"
#include "platform/process.h"

namespace material {
namespace {

const std::string kIndent(6, ' ');
// Six spaces and 61 '=' signs, 67 characters in all: the rule that frames each section.
const std::string kFrame = kIndent + std::string(61, '=');

constexpr char kEsc = 27;
constexpr char kShiftIn = 15;
constexpr char kFormFeed = 12;

// The control sequences of a printer type, each sent and flushed in turn.
std::vector<std::string> start_sequences(char printer_type) {
  switch (printer_type) {
    case 'E': case 'e':  // reset; condensed; 1/8 inch lines; page of 86 lines
      // Each code is a string of its own because the caller flushes after every one: four flushes
      // for E, three for L.
      return {{kEsc, '@'}, {kShiftIn}, {kEsc, '0'}, {kEsc, 'C', 'V'}};
    case 'L': case 'l':  // reset; compressed pitch; 8 lines per inch
      return {{kEsc, 'E'}, std::string(1, kEsc) + "&k2S", std::string(1, kEsc) + "&l8D"};
    default:
      return {};
  }
}

std::string reset_sequence(char printer_type) {
  switch (printer_type) {
    case 'E': case 'e': return {kEsc, '@'};
    case 'L': case 'l': return {kEsc, 'E'};
    default: return {};
  }
}

// A section ends with a blank line, the rule and four blank lines, which is what separates the
// parameters, variables and reference sections.
void section_end(std::vector<std::string>& lines) {
  lines.insert(lines.end(), {"", kFrame, "", "", "", ""});
}

[[noreturn]] void throw_file_error(int err) {
  throw platform::RuntimeError{platform::error_number_for_errno(err, true)};
}

}  // namespace

// Index 1 right-aligned in three columns gives '  1' after the eight spaces, so every value starts
// in the same column as long as description and unit keep their fixed widths.
std::string quantity_line(int index, const QuantityInfo& info, double value) {
  return "        " + console::format_integer(index, 3) + "  " + std::string(info.description) +
         std::string(info.unit) + " =  " + number_text(value);
}

// Rounding to the 48-bit real first makes the shown digits those of the value as a data set stores
// it, not those of the wider double.
std::string number_text(double value) {
  return console::format_number(console::round_to_real48(value), console::kRight);
}

std::vector<std::string> input_listing_lines(const ListingHeader& header,
                                             const MaterialDataSet& data, const std::string& name,
                                             const ListingMarks& marks) {
  auto mark = [](bool set) { return std::string(set ? kSetMark : ""); };
  const std::string& program = header.program_name;
  std::vector<std::string> lines = {
      kIndent + program + " v" + header.version + " (" + header.version_date + ")",
      kIndent + "(Compiler options:" + header.compile_options + ")",
      kIndent + header.notice,
      kIndent + header.day_name + " " + header.date_text + " " + header.time_text,
      "",
      kFrame,
      kIndent + program + "     INPUT  PARAMETERS for  " + name,
      kFrame,
      "",
      "          0  Isomechanical Class                  " +
          std::string(class_name(data.isomechanical_class)) + mark(marks.parameters[0]),
  };
  // Parameter 0 is shown as the class line above, so the quantity lines start at 1.
  for (int i = 1; i < kParameterCount; ++i)
    lines.push_back(quantity_line(i, parameter_info(i), data.parameters[i]) + mark(marks.parameters[i]));
  section_end(lines);

  lines.insert(lines.end(), {kFrame, kIndent + program + "     INPUT  VARIABLES for  " + name,
                             kFrame, ""});
  // Variables are indexed from 1 up to and including kVariableCount.
  for (int i = 1; i <= kVariableCount; ++i)
    lines.push_back(quantity_line(i, variable_info(i), data.variables[i]) + mark(marks.variables[i]));
  section_end(lines);

  lines.insert(lines.end(), {kIndent + program + "  REFERENCE DESCRIPTION FOR " + name, kFrame, ""});
  const ReferenceText& reference = data.reference;
  // Rows 0 to last_row inclusive, so a last row of 0 still lists one row; cells are numbered from
  // 1, so row r starts at cell r * kColumns + 1.
  for (int row = 0; row <= reference.last_row; ++row)
    lines.push_back(kIndent + std::string(&reference.cells[row * ReferenceText::kColumns + 1],
                                          ReferenceText::kColumns));
  lines.push_back(kFrame);
  return lines;
}

void start_printer_listing(platform::Printer& printer, char printer_type) {
  for (const std::string& sequence : start_sequences(printer_type)) {
    printer.write(sequence);
    printer.flush();
  }
}

void write_input_listing(platform::Printer& printer, const ListingHeader& header,
                         const MaterialDataSet& data, const std::string& name,
                         const ListingMarks& marks) {
  for (const std::string& line : input_listing_lines(header, data, name, marks)) printer.write_line(line);
}

void write_input_listing(const std::string& file_name, const ListingHeader& header,
                         const MaterialDataSet& data, const std::string& name) {
  platform::TextWriter file;
  if (!file.create(file_name)) throw_file_error(errno);
  // The file version takes no marks, so no line of it ends in the set mark.
  for (const std::string& line : input_listing_lines(header, data, name)) file.write_line(line);
  file.close();
}

void end_printer_listing(platform::Printer& printer, char printer_type) {
  // The form feed goes out for every printer type, even one that has no reset sequence.
  printer.write(std::string(1, kFormFeed));
  printer.flush();
  const std::string reset = reset_sequence(printer_type);
  if (!reset.empty()) {
    printer.write(reset);
    printer.flush();
  }
  printer.end_job();
}

void append_lines_to_file(const std::string& file_name, const std::vector<std::string>& lines) {
  platform::TextWriter file;
  if (!file.append(file_name)) throw_file_error(errno);
  for (const std::string& line : lines) file.write_line(line);
  file.close();
}

}  // namespace material
