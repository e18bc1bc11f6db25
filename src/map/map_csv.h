// The numbers behind a finished map as comma-separated values: one header
// line, then one line per grid point, numbers in the C locale at full
// precision (the shortest text that reads back as the same double).
#pragma once

#include <array>
#include <string>

#include "map/grid.h"
#include "map/rate_field.h"
#include "physics/mechanisms.h"
#include "physics/prepare.h"

namespace map {

// The eight mechanisms with rate equations, in the order of the files'
// columns.
inline constexpr std::array<physics::MechanismId, 8> kRateMechanisms = {
    physics::mech_boundary_diffusion, physics::mech_volume_diffusion, physics::mech_power_law_ht,
    physics::mech_power_law_lt,       physics::mech_obstacle_glide,   physics::mech_lattice_glide,
    physics::mech_phonon_drag,        physics::mech_relativistic_drag};
// Their columns' names.
inline constexpr std::array<const char*, 8> kRateColumnNames = {
    "rate_b_diff", "rate_v_diff", "rate_plc_ht", "rate_plc_lt", "rate_o_glide", "rate_pls_drag",
    "rate_phn_drag", "rate_rel_drag"};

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
