// The input-data listing: the printed record of a material data set, on the
// printer, in a listing file, or both; and where the reports that follow it
// go.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "material/data_set.h"
#include "material/table_set.h"
#include "platform/printer.h"

namespace material {

// The texts of the listing's header, handed in by the program: its name,
// version and build texts, and the date stamp taken just before listing.
struct ListingHeader {
  std::string program_name;     // "KORVEL"
  std::string version;          // "0.89"
  std::string version_date;     // "05 Dec 1991"
  std::string compile_options;  // empty in the release build
  std::string notice;
  std::string day_name;
  std::string date_text;
  std::string time_text;
};

// Where the listing of a run and the reports after it go.
struct ListingDestinations {
  platform::Printer* printer = nullptr;  // set when the listing is printed
  std::string file_name;                 // not empty when it goes to a file
};

// The lines of the listing that show a value given for this run alone
// (--set): each ends in kSetMark. Parameter 0 is the class line.
struct ListingMarks {
  std::array<bool, kParameterCount> parameters{};
  std::array<bool, kVariableCount + 1> variables{};
};
inline constexpr char kSetMark[] = "  (--set)";

// A value as listings and reports show it: rounded to the 48-bit real of the
// data sets, ten characters, right-aligned.
std::string number_text(double value);

// The line of one parameter or variable: index, description, unit, value.
std::string quantity_line(int index, const QuantityInfo& info, double value);

// The lines of the listing, without line ends.
std::vector<std::string> input_listing_lines(const ListingHeader& header,
                                             const MaterialDataSet& data, const std::string& name,
                                             const ListingMarks& marks = {});

// Sends the small-print control codes of printer type E (Epson) or L
// (laser), in either case; any other type sends nothing.
void start_printer_listing(platform::Printer& printer, char printer_type);

// The listing on the printer, or in the file, which is created (or
// emptied) first and closed at the end. A file that cannot be created or
// written is a run-time error.
void write_input_listing(platform::Printer& printer, const ListingHeader& header,
                         const MaterialDataSet& data, const std::string& name,
                         const ListingMarks& marks = {});
void write_input_listing(const std::string& file_name, const ListingHeader& header,
                         const MaterialDataSet& data, const std::string& name);

// Form feed, the reset of printer type E or L, and the end of the print job.
void end_printer_listing(platform::Printer& printer, char printer_type);

// Opens the file for appending, writes the lines and closes it again.
void append_lines_to_file(const std::string& file_name, const std::vector<std::string>& lines);

}  // namespace material
