#include "physics/rates.h"

#include <cmath>

#include "physics/safe_math.h"

namespace physics {

namespace {

constexpr int kFcc = 1;
constexpr double kZeroKelvinGlide = 1e30;  // glide past its 0 K flow stress

// ln of the base of the power-law term, so that the high- and the
// low-temperature creep rates (exponents n and n + 2) share one logarithm.
double power_law_log(double y, double beta) {
  if (y < 0.5 * beta) return std::log(y);
  return std::log(0.5 * beta * (safe_exp(y / beta) - safe_exp(-y / beta)));
}

// Whether a group takes the mechanism.
bool grouped(const MechanismGroups& g, MechanismId m) {
  for (const MechanismGroup* group : {&g.diffusion, &g.power_law, &g.glide, &g.drag})
    for (int k = 0; k < group->member_count; ++k)
      if (group->members[k] == m) return true;
  return false;
}

// The rates of every mechanism; a glide rate not needed stays 0, which the
// floor then lifts like any other.
void set_rates(const MapConstants& map, const TemperatureConstants& c, double sigma,
               const RateNeeds& needs, Rates& r) {
  double s = sigma * c.mu * 1e9;  // shear stress, Pa
  r[mech_boundary_diffusion] = safe_mul(s, c.cb);
  r[mech_volume_diffusion] = safe_mul(s, c.cv);

  double base = power_law_log(s / c.sref, map.beta);
  r[mech_power_law_ht] = safe_exp(map.n_plc * base) * c.aht;
  r[mech_power_law_lt] = c.alt1 * c.alt2 * safe_exp((map.n_plc + 2) * base);

  if (needs.obstacle_glide)
    r[mech_obstacle_glide] = sigma <= map.obs_srs / 2
                                 ? map.rate_floor
                                 : safe_mul(1e6, safe_exp(-c.go * (1 - sigma / map.obs_srs)));

  if (needs.lattice_glide) {
    double x = safe_exp(0.75 * std::log(sigma / map.lat_srs));
    double h = x >= 1 ? 0 : safe_exp(1.3333333 * std::log(1 - x));  // this literal, not 4/3
    r[mech_lattice_glide] = safe_mul(1e11, sigma * sigma * safe_exp(-c.gl * h));
  }

  double v = sigma * c.dg;
  r[mech_phonon_drag] = v;
  r[mech_relativistic_drag] = v < 500000 ? 1.1 * v : v / std::sqrt((v / 1e6) * (v / 1e6) + 1);
}

// At 0 K nothing is thermally activated: glide runs away once the stress
// reaches its 0 K flow stress, and drag gives fixed limits.
void set_zero_kelvin_rates(const MapConstants& map, double sigma, Rates& r) {
  r.fill(0);
  r[mech_phonon_drag] = 500000;
  r[mech_relativistic_drag] = 700000;
  r[mech_obstacle_glide] = sigma >= map.obs_srs ? kZeroKelvinGlide : map.rate_floor;
  r[mech_lattice_glide] = sigma >= map.lat_srs ? kZeroKelvinGlide : map.rate_floor;
}

void apply_floor(const MapConstants& map, double t, Rates& r, WinnerTable& w) {
  // Below the cutoff the Arrhenius factors are not to be trusted.
  if (t > 0 && t <= map.cutoff) {
    w[mech_boundary_diffusion] = w[mech_volume_diffusion] = mech_elastic;
    w[mech_power_law_ht] = w[mech_power_law_lt] = mech_elastic;
  }
  double floor = map.rate_floor;
  for (int i = 0; i < kMechanismCount; ++i) {
    if (r[i] < floor) {
      r[i] = floor;
      w[i] = mech_elastic;
    }
  }
  // Tie-break within a pair that is wholly at the floor: one member drops to
  // half the floor, so that a boundary-diffusion rate exactly at the floor
  // (still valid) wins its group. Only a rate at the floor is halved; a real
  // rate above it is kept even when its partner is at the floor.
  if (r[mech_power_law_lt] == floor && r[mech_power_law_ht] == floor)
    r[mech_power_law_ht] = floor / 2;
  if (r[mech_boundary_diffusion] == floor && r[mech_volume_diffusion] == floor)
    r[mech_volume_diffusion] = floor / 2;
}

}  // namespace

RateNeeds rates_for_groups(const MechanismGroups& groups) {
  return {grouped(groups, mech_obstacle_glide), grouped(groups, mech_lattice_glide)};
}

double power_law_term(double s, double m, double sref, double beta) {
  return safe_exp(m * power_law_log(s / sref, beta));
}

GroupResult resolve_group(const MechanismGroup& group, const Rates& rates,
                          const WinnerTable& winners) {
  // Entry 0 stands for "nothing selected yet"; it loses every comparison.
  bool largest = group.selection == Selection::largest;
  double none = largest ? 0.0 : 1e30;
  auto rate_at = [&](int i) { return i == 0 ? none : rates[i]; };

  int sel = 0;
  double sel_rate = none;
  double sum = 0;
  for (int k = 0; k < group.member_count; ++k) {
    int i = group.members[k];
    double rate = rate_at(i);
    // Compared with the rate of the mechanism selected so far, so a slot is
    // compared by its winner's own rate; ties go to the later member.
    if (largest ? rate >= sel_rate : rate <= sel_rate) {
      sel = winners[i];
      sel_rate = rate_at(sel);
    }
    sum += rate;
  }
  GroupResult result;
  result.winner = static_cast<MechanismId>(sel_rate > 0 ? sel : 0);
  result.rate = group.combination == Combination::sum ? sum : sel_rate;
  return result;
}

Combined combine_groups(GroupResult diffusion, GroupResult glide, GroupResult drag,
                        double rate_floor) {
  GroupResult series = drag.rate >= glide.rate ? glide : drag;  // the slower one controls
  Combined combined;
  combined.total = diffusion.rate + series.rate;
  combined.dominant = diffusion.rate < series.rate ? series.winner : diffusion.winner;
  if (combined.total <= rate_floor) combined.dominant = mech_elastic;
  return combined;
}

RateResult mechanism_rates(MapConstants& map, const TemperatureConstants& column, double lambda,
                           const RateNeeds& needs) {
  ++map.sr_count;
  RateResult result;
  Rates& r = result.rates;
  WinnerTable& w = result.winners;
  for (int i = 0; i < kMechanismCount; ++i) w[i] = static_cast<MechanismId>(i);

  double t = column.t;
  double sigma = safe_exp(kLn10 * lambda);
  if (t <= 0) {
    set_zero_kelvin_rates(map, sigma, r);
    double flow_stress = map.isomechanical_class == kFcc ? map.obs_srs : map.lat_srs;
    result.lambda0 = std::log(flow_stress) / kLn10;
  } else {
    set_rates(map, column, sigma, needs, r);
    if (!map.thermal_drag) set_constant_drag(r);
  }
  apply_floor(map, t, r, w);

  const MechanismGroups& g = map.groups;
  GroupResult diffusion = resolve_group(g.diffusion, r, w);
  GroupResult power_law = resolve_group(g.power_law, r, w);
  w[slot_power_law] = power_law.winner;
  GroupResult glide = resolve_group(g.glide, r, w);
  // A valid drag member even at the floor.
  if (map.lattice_glide_in_drag) w[mech_lattice_glide] = mech_lattice_glide;
  GroupResult drag = resolve_group(g.drag, r, w);

  Combined combined = combine_groups(diffusion, glide, drag, map.rate_floor);
  result.total = combined.total;
  result.dominant = combined.dominant;
  if (map.recrystallisation) result.dominant = recrystallised(result.dominant, t, result.total);
  return result;
}

}  // namespace physics
