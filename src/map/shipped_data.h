// For the map's tests: a material of the shipped data, as a fast run reads
// it (missing map-control variables take their defaults).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "material/file_lines.h"
#include "material/stash.h"

namespace map::testing {

inline material::MaterialDataSet shipped_material(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(material::read_file(std::string(KORVEL_DATA_DIR) + "/matlpars.dat", bytes));
  material::Stash stash;
  material::collect_stash(material::split_lines(bytes), name, stash);
  material::MaterialDataSet data;
  material::load_parameters(data, stash);
  material::load_variables(data, stash, true);
  return data;
}

}  // namespace map::testing
