// The grid of the strain-rate/stress map: stress columns across the
// normalised shear stress axis, strain-rate rows up the rate axis, the
// temperature nodes of the search for the temperature, and the
// temperature contours.
#pragma once

#include <vector>

#include "material/data_set.h"

namespace map {

struct RateGrid {
  int steps = 1;  // StN: columns 0..steps across the stress, rows 0..steps up the rate
  double lambda_min = 0, lambda_max = 1;  // log10(stress / modulus) at the axis ends
  double stress_low = 0.1, stress_high = 10;  // KorSy-, KorSy+ as given
  double rho_min = 0, rho_max = 1;  // log10 of the strain rate (1/s) at the axis ends
  double t_min = 0, t_max = 1;      // T/Tm: the range the search looks in
  int nodes = 2;                    // temperature nodes, t_min..t_max evenly
  double rate_floor = 1e-20;        // rates below it are the elastic field
  // The temperature contours inside the range, highest first: K and T/Tm.
  std::vector<double> contour_kelvin, contour_t;
};

// The grid of the data set's map-control variables. The rate axis runs
// from the smaller to the larger of KorR- and KorR+; when they are equal
// it spans one decade upwards from them. A limit that is not positive
// leaves a NaN in rho_min or rho_max, which the run reports. Contours are
// KorTn1 - k KorTnD for k = 0 .. KorTnN - 1 (at most 20), stopping at the
// first that is not above 0 K; those outside the temperature range are
// left out.
RateGrid make_rate_grid(const material::MaterialDataSet& data);

inline double node_temperature(const RateGrid& g, int k) {
  return g.t_min + (g.t_max - g.t_min) * k / (g.nodes - 1);
}
inline double column_stress(const RateGrid& g, int i) {
  return g.lambda_min + (g.lambda_max - g.lambda_min) * i / g.steps;
}
inline double row_rate(const RateGrid& g, int j) {
  return g.rho_min + (g.rho_max - g.rho_min) * j / g.steps;
}

}  // namespace map
