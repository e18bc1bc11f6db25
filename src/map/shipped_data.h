// The shipped material data, for the map tests: one data set read as a
// fast run reads it (missing map-control variables take their defaults),
// and the names of every shipped material.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "material/data_set.h"
#include "material/file_lines.h"
#include "material/stash.h"

namespace map::testing {

inline std::string shipped_parameter_file() {
  std::string bytes;
  EXPECT_TRUE(material::read_file(std::string(KORVEL_DATA_DIR) + "/matlpars.dat", bytes));
  return bytes;
}

inline material::MaterialDataSet shipped(const std::string& name) {
  material::Stash stash;
  material::collect_stash(material::split_lines(shipped_parameter_file()), name, stash);
  material::MaterialDataSet data;
  material::load_parameters(data, stash);
  material::load_variables(data, stash, true);
  return data;
}

// In the order of the file.
inline std::vector<std::string> shipped_names() {
  std::vector<std::string> names;
  for (const material::FileLine& line : material::split_lines(shipped_parameter_file())) {
    std::string name;
    std::istringstream(line.text) >> name;
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

}  // namespace map::testing
