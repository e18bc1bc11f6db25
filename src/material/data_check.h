// The data check: every parameter and map-control variable compared with
// its expected range, the values outside reported on the screen or into the
// listings. Only parameters count as a warning; the check applies the
// working limits to the variables first and otherwise changes nothing but
// what asking for the range of BdyD0 changes (see ranges.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "material/data_set.h"
#include "material/listing.h"
#include "material/ranges.h"
#include "material/screen.h"
#include "platform/io.h"

namespace material {

struct OutOfRange {
  bool parameter = true;  // else a variable
  int index = 0;
  double value = 0;
  ExpectedRange range{};
};

// Whether `value` lies outside low..high (the ends are inside); a value
// that is not a number always does.
bool out_of_range(double value, const ExpectedRange& range);

// Parameters 0..23 against their ranges, then limit_variables, then
// variables 1..14: the values outside, in that order.
std::vector<OutOfRange> find_values_out_of_range(MaterialDataSet& data);

// The message of one value in screen mode (five lines for a parameter, the
// last one empty; four for a variable) and in report mode (four lines, the
// last one empty).
std::vector<std::string> screen_message(const OutOfRange& finding);
std::vector<std::string> report_message(const OutOfRange& finding);

// The same in a program's own tables; the functions above use korvel's.
std::vector<OutOfRange> find_values_out_of_range(const TableSet& tables, MaterialDataSet& data);
std::vector<std::string> screen_message(const TableSet& tables, const OutOfRange& finding);
std::vector<std::string> report_message(const TableSet& tables, const OutOfRange& finding);

// Screen mode: the framed "CHECK ON INPUT DATA" screen with a message for
// each value outside its range, each followed by a key press unless
// `fast_run`. Returns whether a parameter was out of range: the caller sets
// data_check_warning then.
bool check_input_data_on_screen(platform::Io& io, std::string_view program_name, MaterialDataSet& data,
                                const std::string& name, bool fast_run);

// Report mode: each message to the printer, then appended to the listing
// file (opened and closed for every message), as `destinations` say.
// Returns whether a parameter was out of range.
bool check_input_data_in_report(MaterialDataSet& data, const ListingDestinations& destinations);

}  // namespace material
