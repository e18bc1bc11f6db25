// The strain rate of every mechanism at one point of the map, and their
// combination into a total rate and a dominant mechanism.
#pragma once

#include <array>
#include <optional>

#include "physics/mechanisms.h"
#include "physics/prepare.h"

namespace physics {

using Rates = std::array<double, kMechanismCount>;
// Entry i: the mechanism that identifier i currently stands for; i itself
// when valid, 0 when invalid, and for a slot the winner of its group.
using WinnerTable = std::array<MechanismId, kMechanismCount>;

struct RateResult {
  double total = 0;  // 1/s
  MechanismId dominant = mech_elastic;
  // log10 of the 0 K flow stress; set only at T/Tm <= 0.
  std::optional<double> lambda0;
  // The rates after the floor rules, and the winner table as the groups
  // left it: entry 2 holds the power-law winner, entry 11 is always 11.
  Rates rates{};
  WinnerTable winners{};
};

struct GroupResult {
  MechanismId winner = mech_elastic;
  double rate = 0;
};

// Which of the two glide rates an evaluation works out; every other rate
// it always does.
struct RateNeeds {
  bool obstacle_glide = true;
  bool lattice_glide = true;
};

// Every rate, as traces and data files show them.
inline constexpr RateNeeds kEveryRate{};

// Only what the total and the dominant mechanism depend on: a glide rate
// that none of the groups takes (lattice glide of fcc, obstacle glide of
// the covalent classes) is left at the floor. Total, dominant mechanism and
// 0 K flow stress are those of kEveryRate. Worked out once for many points.
RateNeeds rates_for_groups(const MechanismGroups& groups);

// The rate of every mechanism that `needs` asks for, the total rate and the
// dominant mechanism at T/Tm = column.t and lambda = log10(shear stress /
// modulus). Counts the call in map.sr_count.
RateResult mechanism_rates(MapConstants& map, const TemperatureConstants& column, double lambda,
                           const RateNeeds& needs = kEveryRate);

// (beta sinh(y / beta))^m for y = s / sref, or plain y^m below y = beta / 2.
double power_law_term(double s, double m, double sref, double beta);

// Resolves one group against the rates and winners of a point: members are
// visited in ascending order, ties go to the later member, and a member
// whose winner entry is 0 leaves nothing selected.
GroupResult resolve_group(const MechanismGroup& group, const Rates& rates,
                          const WinnerTable& winners);

struct Combined {
  double total = 0;
  MechanismId dominant = mech_elastic;
};

// Glide and drag act in series (the slower controls, glide on a tie);
// diffusional flow acts in parallel with them (and wins a tie). A total at
// or below the floor is the elastic field.
Combined combine_groups(GroupResult diffusion, GroupResult glide, GroupResult drag,
                        double rate_floor);

// The drag rates of a model without drag coefficients: 500000 /s (phonon)
// and 700000 /s (second drag mechanism) at every temperature.
void set_constant_drag(Rates& rates);

// Dynamic recrystallisation: the dominant mechanism of a point at T/Tm = t
// with this total rate becomes mech_recrystallisation where, with L the
// decimal logarithm of the rate, L > -12, t > 0.3 and L < -2 - 50 (1 - t).
MechanismId recrystallised(MechanismId dominant, double t, double total);

}  // namespace physics
