// The numbers behind a finished map as comma-separated values: one header
// line, then one line per grid point, numbers in the C locale at full
// precision (the shortest text that reads back as the same double).
#pragma once

#include <string>

#include "map/grid.h"
#include "map/rate_field.h"
#include "physics/prepare.h"

namespace map {

// The stress/temperature map: for each of the first `columns` temperature
// columns and each stress step (at its middle), the temperature, the
// stress (also in MPa, with the modulus at the point's temperature), the
// total rate, the plot label of the dominant mechanism and the rates of
// the eight mechanisms after the floor rules. Evaluates the physics again,
// with the floor the map run set.
std::string stress_map_csv(const MapGrid& grid, physics::MapConstants& physics, int columns);

// The strain-rate/stress map: every point of the computed columns, with
// the temperature, the mechanism and the eight rates at the temperature
// found (the physics evaluated again there, with the floor the map run
// set), the stress in MPa with the modulus at that temperature; every cell
// after the strain rate empty where the point lies outside the range.
std::string rate_map_csv(const RateField& field, physics::MapConstants& physics);

// A number as the files write it.
std::string csv_number(double value);

}  // namespace map
