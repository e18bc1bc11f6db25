#include "physics/prepare.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/safe_math.h"

namespace physics {

namespace {

using material::MaterialDataSet;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The exponential fix number of a model without the cutoff.
constexpr double kFixedExpFix = 25;

// Counts are stored as reals and used as signed 16-bit integers.
int rounded_count(double value) {
  return static_cast<int>(std::lround(std::clamp(value, -32768.0, 32767.0)));
}

// X, Efix and the cutoff. X is the largest normalised activation energy
// over one temperature step; while that exceeds the clamp of safe_exp, the
// lowest steps are given up one by one (p of them), so that every Arrhenius
// factor above the cutoff stays inside the clamp.
void set_exponential_fix(MapConstants& map, const MaterialDataSet& data) {
  int steps = rounded_count(data.variables[material::v_kor_stn]);
  double step =
      (data.variables[material::v_kor_t_high] - data.variables[material::v_kor_t_low]) / steps;
  double q_max = std::max({0.0, map.qv, map.qb, map.qc, map.qp});
  double x = q_max / step;
  int p = 0;
  // p is a 16-bit count; the cap also ends the loop for a zero step.
  while (x > kExpLimit && p < 32767) {
    ++p;
    x = q_max / ((p + 1) * step);
  }
  map.exp_fix = x;
  map.efix = safe_exp(-x);
  map.bad_steps = p;
  map.cutoff = p * step;
  map.cutoff_kelvin = map.cutoff * map.t_melt;
}

// fp = exp(-(1/t - 2) qp), the creep ratio to Tm/2, with its own energy.
// Above Tm/2 the argument X - (1/t - 2) qp grows beyond X and, for X near
// the clamp, reaches it: the factor would stop growing. There it is taken as
// the ratio to Tm times exp(qp), two factors that each stay inside the clamp
// (as fv * ev does when the energies are equal). Below, the single factor.
double creep_factor(const MapConstants& map, double t) {
  double x = map.exp_fix;
  double argument = x - (1 / t - 2) * map.qp;
  if (argument <= kExpLimit) return safe_exp(argument) * map.efix;
  return safe_exp(x - (1 / t - 1) * map.qp) * map.efix * safe_exp(map.qp);
}

}  // namespace

MapConstants prepare_material(const MaterialDataSet& data, const PhysicsModel& model) {
  using namespace material;
  const auto& par = data.parameters;
  MapConstants map;
  map.isomechanical_class = data.isomechanical_class;
  map.t_melt = par[p_t_melt];
  map.t_dep = par[p_t_dep];
  map.shear_modulus = par[p_shr_mod];
  map.lat_srs = par[p_lat_srs];
  map.obs_srs = par[p_obs_srs];
  map.lat_erg = par[p_lat_erg];
  map.obs_erg = par[p_obs_erg];
  map.n_plc = par[p_n_plc];
  map.burgers = par[p_burgr];
  map.omega = par[p_omega];
  map.phonon = par[p_phnon];
  map.electron = par[p_eltrn];
  map.phase_change = par[p_phs_ch];
  map.grain_size = data.variables[v_kor_gsz] / model.grain_size_per_metre;
  map.equal_bdy_cor = par[p_bdy_erg] == par[p_cor_erg];
  map.equal_vol_plc = par[p_vol_erg] == par[p_plc_erg];

  double rtm = kGasConstant * map.t_melt;
  map.qv = 1000 * par[p_vol_erg] / rtm;
  map.qb = 1000 * par[p_bdy_erg] / rtm;
  map.qc = 1000 * par[p_cor_erg] / rtm;
  map.qp = 1000 * par[p_plc_erg] / rtm;
  map.dv_m = safe_exp(-map.qv) * par[p_vol_d0];
  map.db_m = safe_exp(-map.qb) * par[p_bdy_d0];
  map.dc_m = safe_exp(-map.qc) * par[p_cor_d0];
  map.ev = safe_exp(map.qv);
  map.e2p = safe_exp(2 * map.qp);
  map.b3k = map.burgers * map.burgers * map.burgers / kBoltzmann;
  map.sr = par[p_srs_plc] / (1000 * map.shear_modulus * (1 - 0.5 * map.t_dep));
  // Without breakdown the power-law term stays below half of beta.
  map.beta = model.power_law_breakdown ? par[p_brk_dn] / map.sr : kInfinity;
  map.modulus_limits = model.modulus_limits;
  map.thermal_drag = model.thermal_drag;
  map.lattice_glide_in_drag = model.lattice_glide_in_drag;
  map.recrystallisation = model.recrystallisation;

  if (model.low_temperature_cutoff) {
    set_exponential_fix(map, data);
  } else {
    map.exp_fix = kFixedExpFix;
    map.efix = safe_exp(-kFixedExpFix);
  }
  map.groups = groups_for_class(map.isomechanical_class, model.fcc_class,
                                model.first_covalent_class, model.last_covalent_class);
  map.sr_count = 0;
  return map;
}

double shear_modulus_at(const MapConstants& map, double t) {
  double a = map.t_dep;
  double mu0 = map.shear_modulus * (1 + 300 * a / map.t_melt);  // extrapolated to 0 K
  if (!map.modulus_limits) return mu0 * (1 - a * t);
  if (t > map.phase_change / map.t_melt) return mu0 * (1 - a * map.phase_change / map.t_melt);
  // The modulus is held at a thousandth of its 0 K value where the linear
  // law would take it to zero. With a = 0 there is no such point: the
  // modulus does not depend on temperature.
  if (a != 0 && t >= 0.999 / a) return mu0 * 0.001;
  return mu0 * (1 - a * t);
}

TemperatureConstants prepare_temperature(const MapConstants& map, double t) {
  TemperatureConstants c;
  c.t = t;
  if (t <= 0) {
    // 0 K: mechanism_rates applies its own rules and reads only the modulus.
    c.mu = map.shear_modulus * (1 + 300 * map.t_dep / map.t_melt);
    c.sref = map.sr * c.mu * 1e9;
    c.fv = c.fb = c.fc = c.fp = map.efix;
    c.kt = c.a42 = c.aht = c.alt1 = c.alt2 = c.go = c.dg = map.efix;
    return c;
  }

  // Each Arrhenius ratio exp(-(1/t - 1) q) is split into two factors that
  // both stay inside the clamp of safe_exp down to just above the cutoff.
  double x = map.exp_fix;
  double above = 1 / t - 1;
  c.fv = safe_exp(x - above * map.qv) * map.efix;
  c.fb = safe_exp(x - above * map.qb) * map.efix;
  c.fc = map.equal_bdy_cor ? c.fb : safe_exp(x - above * map.qc) * map.efix;
  c.fp = map.equal_vol_plc ? c.fv * map.ev : creep_factor(map, t);

  c.kt = kBoltzmann * t * map.t_melt;
  c.mu = shear_modulus_at(map, t);
  c.a42 = 42 * map.omega / c.kt;
  double d = map.grain_size;
  c.cb = kPi * c.a42 * map.db_m * c.fb / (d * d * d);
  c.cv = c.a42 * map.dv_m * c.fv / (d * d);
  c.aht = 1e-6 * c.fp;
  c.alt1 = c.fc;
  c.alt2 =
      5e-7 * map.t_melt * map.e2p * 10 * map.dc_m * map.sr * map.sr / (map.burgers * map.burgers);

  double temperature = t * map.t_melt;
  c.go = map.obs_erg * c.mu * 1e9 * map.b3k / temperature;
  c.gl = map.lat_erg * c.mu * 1e9 * map.b3k / temperature;
  c.sref = map.sr * c.mu * 1e9;
  c.dg = 1 / (temperature * map.phonon + map.electron);
  return c;
}

}  // namespace physics
