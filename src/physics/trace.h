// The physics' lines in the diagnostic file. Writing them never changes a
// computed value; the release build simply does not call these.
#pragma once

#include "physics/prepare.h"
#include "platform/files.h"

namespace physics {

// The normalised reference stress, its inverse and the exponential fix
// number, one line each; written once per map after prepare_material.
void write_map_constants(platform::TextWriter& out, const MapConstants& map);

// The first two of those lines alone: the reference stress and its inverse.
void write_reference_stress(platform::TextWriter& out, const MapConstants& map);

// An empty line, the normalised temperature and the Arrhenius factors and
// creep coefficients of a column; written after prepare_temperature.
void write_temperature_constants(platform::TextWriter& out, const TemperatureConstants& column);

// The same constants for the older program: an empty line, the normalised
// temperature, and each factor and coefficient on a line of its own.
void write_column_constants(platform::TextWriter& out, const TemperatureConstants& column);

// The eight-character short name of a mechanism, without a line end.
void write_mechanism_name(platform::TextWriter& out, int id);

}  // namespace physics
