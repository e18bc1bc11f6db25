// Values given on the command line with --set KEY=VALUE: a parameter or a
// map-control variable of the data set for this run only, put in after the
// material is read, so that the data check, the listing, the map and its
// files all use it. They are saved only when the user saves the data set in
// an interactive pass, as an edited value would be.
#pragma once

#include <string>
#include <vector>

#include "material/data_set.h"
#include "material/listing.h"

namespace control {

struct SetValue {
  std::string key;           // as written in the data file
  bool variable = false;     // a map-control variable, else a parameter
  int index = 0;             // parameter 0..23 or variable 1..14
  double value = 0;
  std::string text;          // the value as given
};

// Reads "KEY=VALUE" into `out`; returns why it is refused, empty when it is
// taken. Keys are matched exactly as the data file writes them (case
// included); the value is a real number as the edit pages read it, and the
// IMC number a whole number. A key or value is quoted in the reason to its
// first 40 characters.
std::string read_set_value(const std::string& text, SetValue& out);

// Puts the parameters, or the variables, among the values into the data
// set (the IMC number with the class it stands for).
void apply_set_parameters(const std::vector<SetValue>& values, material::MaterialDataSet& data);
void apply_set_variables(const std::vector<SetValue>& values, material::MaterialDataSet& data);

// A line for each variable among the values that the working limits
// (material::limit_variables) change in `data`, the values put in already:
// "--set KorGsz=20000: beyond the working limits; COPPER's map uses 10000",
// within 80 columns for a name of 9 characters and a short value. The last
// value of a key is the one that counts.
std::vector<std::string> limited_set_values(const std::vector<SetValue>& values,
                                            const material::MaterialDataSet& data, const std::string& material);

// The lines of the listing that show a value given with --set.
material::ListingMarks listing_marks(const std::vector<SetValue>& values);

}  // namespace control
