// The numbers under the pointer of a map's page: every mechanism's rate,
// the total rate (stress/temperature map) or the temperature the point
// needs (strain-rate/stress map), over the figure's plane, from the
// physics of the map run (the CSV file's numbers), and the modulus the
// stress in MPa takes.
#pragma once

#include <vector>

#include "map/map_figure.h"
#include "map/readout_grid.h"
#include "material/data_set.h"
#include "physics/prepare.h"

namespace map {

struct MapReadout {
  // The quantities: log10 of the rate (1/s) of each mechanism of
  // kRateMechanisms, under its plot label ("DIFF-B"), shown no lower than
  // the floor; then log10 of the total rate ("total") on the stress/
  // temperature map, or T/Tm ("t_over_tm") on the strain-rate/stress map,
  // which has no values outside the temperature range. There every rate
  // is read at the point's temperature, and is approximate where it is.
  ReadoutGrid grid;
  double log_floor = -20;  // log10 of the floor rate (1/s)
  // The shear modulus (GPa) at evenly spaced T/Tm from t_from to t_to.
  double t_from = 0, t_to = 1;
  std::vector<double> modulus_gpa;
};

// How closely the page gives a rate (log10) and a temperature (T/Tm).
constexpr double kRateTolerance = 0.006;
constexpr double kTemperatureReadTolerance = 1e-4;

// The numbers of the page of `figure`, a map of `data` (`physics` as
// prepare_material gave it).
MapReadout map_readout(const MapFigure& figure, const material::MaterialDataSet& data,
                       physics::MapConstants physics);

}  // namespace map
