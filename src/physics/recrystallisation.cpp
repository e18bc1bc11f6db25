// The two rate rules of the older physics that the rate equations switch
// on: constant drag rates, and the relabelling of recrystallising points.
#include <cmath>

#include "physics/rates.h"
#include "physics/safe_math.h"

namespace physics {

void set_constant_drag(Rates& rates) {
  rates[mech_phonon_drag] = 500000;
  rates[mech_relativistic_drag] = 700000;
}

MechanismId recrystallised(MechanismId dominant, double t, double total) {
  // The decimal logarithm as the map computes it everywhere.
  const double l = std::log(total) / kLn10;
  if (l > -12 && t > 0.3 && l < -2 - 50 * (1 - t)) return mech_recrystallisation;
  return dominant;
}

}  // namespace physics
