// The two preparation levels of the rate equations: constants that depend
// only on the material (once per map) and constants that depend only on the
// temperature (once per temperature column). The map run owns both structs
// and passes them to mechanism_rates.
#pragma once

#include "material/data_set.h"
#include "physics/mechanisms.h"

namespace physics {

// The physics of a program: korvel's, or the simpler physics of the older
// program korv. prepare_material copies the switches into MapConstants,
// where the rate functions read them.
struct PhysicsModel {
  // The exponential fix follows the activation energies, with a cutoff
  // below which the thermally activated mechanisms are invalid; without
  // it the fix number is the constant 25 and nothing is cut off.
  bool low_temperature_cutoff = true;
  // The modulus stops falling at the phase change and at 0.999/a.
  bool modulus_limits = true;
  // Power-law creep breaks down at BrkDn; without, it is a plain power law.
  bool power_law_breakdown = true;
  // Drag rates from the phonon and electron drag coefficients; without,
  // the constant rates 500000 and 700000 /s at every temperature.
  bool thermal_drag = true;
  // Lattice glide is made a valid drag member before the drag group is
  // resolved, even when its rate is at the floor.
  bool lattice_glide_in_drag = true;
  // Points of high temperature and moderate rate are labelled dynamic
  // recrystallisation.
  bool recrystallisation = false;
  // KorGsz divided by this is the grain size in metres.
  double grain_size_per_metre = 1e6;
  // The classes whose mechanism groups differ from the rest.
  int fcc_class = 1;
  int first_covalent_class = 17;  // diamond elements, sphalerites, wurtzites
  int last_covalent_class = 19;
};

inline constexpr PhysicsModel kKorvelPhysics{};

// Per-map constants, from prepare_material. The material's values that the
// later levels need are copied in, so those levels never see the data set.
struct MapConstants {
  // From the data set.
  int isomechanical_class = 0;
  double t_melt = 0;           // Tm, K
  double t_dep = 0;            // a, temperature dependence of the modulus
  double shear_modulus = 0;    // mu0, GPa
  double lat_srs = 0;          // tau_l, 0 K lattice flow stress / modulus
  double obs_srs = 0;          // tau_o, 0 K obstacle flow stress / modulus
  double lat_erg = 0;          // Fl, in mu b^3
  double obs_erg = 0;          // Fo, in mu b^3
  double n_plc = 0;            // power-law creep exponent
  double burgers = 0;          // b, m
  double omega = 0;            // atomic volume, m^3
  double phonon = 0;           // Bp
  double electron = 0;         // Be
  double phase_change = 0;     // Tph, K
  double grain_size = 0;       // d, m
  bool equal_bdy_cor = false;  // BdyErg == CorErg exactly: fc is fb
  bool equal_vol_plc = false;  // VolErg == plcErg exactly: fp is fv * ev
  // Switches of the physics model (see PhysicsModel).
  bool modulus_limits = true;
  bool thermal_drag = true;
  bool lattice_glide_in_drag = true;
  bool recrystallisation = false;

  // Activation energies normalised at the melting point.
  double qv = 0, qb = 0, qc = 0, qp = 0;
  // Diffusivities at the melting point.
  double dv_m = 0, db_m = 0, dc_m = 0;
  double ev = 0;    // safe_exp(qv)
  double e2p = 0;   // safe_exp(2 qp)
  double b3k = 0;   // b^3 / k
  double sr = 0;    // reference stress of power-law creep / modulus
  double beta = 0;  // breakdown stress in units of sr

  // The exponential fix and the low-temperature cutoff.
  double exp_fix = 0;  // X
  double efix = 0;     // safe_exp(-X)
  int bad_steps = 0;   // p: temperature steps at or below the cutoff
  double cutoff = 0;   // p * step, in units of Tm
  double cutoff_kelvin = 0;

  MechanismGroups groups = groups_for_class(0);

  // Owned by the map run: the floor rate, set before the first call of
  // mechanism_rates, and the number of calls since prepare_material.
  double rate_floor = 1e-20;
  long sr_count = 0;
};

// Per-temperature constants, from prepare_temperature.
struct TemperatureConstants {
  double t = 0;   // T/Tm these constants are for
  double mu = 0;  // shear modulus at T, GPa
  // Arrhenius factors relative to the melting point (fp relative to Tm/2).
  double fv = 0, fb = 0, fc = 0, fp = 0;
  double kt = 0;              // kT, J
  double a42 = 0;             // 42 Omega / kT
  double cb = 0;              // boundary-diffusion (Coble) coefficient
  double cv = 0;              // volume-diffusion (Nabarro-Herring) coefficient
  double aht = 0;             // power-law creep, high temperature
  double alt1 = 0, alt2 = 0;  // power-law creep, low temperature
  double go = 0;              // obstacle activation energy over kT
  double gl = 0;              // lattice activation energy over kT
  double sref = 0;            // reference stress at T, Pa
  double dg = 0;              // drag coefficient
};

// Computes every per-map constant from the data set, including the
// exponential fix and the cutoff, and resets sr_count.
MapConstants prepare_material(const material::MaterialDataSet& data,
                              const PhysicsModel& model = kKorvelPhysics);

// Computes the constants of the column at T/Tm = t. At t <= 0 only mu and
// sref are real; the Arrhenius factors and coefficients hold Efix (cb, cv
// and gl hold 0), and mechanism_rates uses none of them there.
TemperatureConstants prepare_temperature(const MapConstants& map, double t);

// The shear modulus at T/Tm = t > 0, GPa.
double shear_modulus_at(const MapConstants& map, double t);

}  // namespace physics
