/*
 * Maps mechanism identifiers to eight-character short names and map labels, and builds the four
 * groups for an isomechanical class. Both name lookups read one fourteen-entry table and fall back
 * to the error strings for any identifier outside 0..13; inside the table, slots 1..4 carry the
 * same error strings. groups_for_class chooses from six fixed groups: every class shares the
 * diffusion and power-law groups, and the glide and drag groups depend on whether the class is the
 * fcc class, lies in the covalent run, or is neither.
 */
#include "physics/mechanisms.h"

namespace physics {

namespace {

struct Names {
  std::string_view short_name;
  std::string_view plot_label;
};

constexpr std::string_view kErrorShortName = "+error+ ";
constexpr std::string_view kErrorPlotLabel = "ERROR";

constexpr std::array<Names, kMechanismCount> kNames = {{
    {"NULL    ", "ELASTIC"},
    {kErrorShortName, kErrorPlotLabel},
    {kErrorShortName, kErrorPlotLabel},
    {kErrorShortName, kErrorPlotLabel},
    {kErrorShortName, kErrorPlotLabel},
    {"re_cryst", "RECRYST"},
    {"b_diff  ", "DIFF-B"},
    {"v_diff  ", "DIFF-V"},
    {"plc_ht  ", "PL-(HT)"},
    {"plc_lt  ", "PL-(LT)"},
    {"o_glide ", "OBSTCLE"},
    {"pls_drag", "PEIERLS"},
    {"phn_drag", "PHONON"},
    {"rel_drag", "RLTVSTC"},
}};

constexpr MechanismGroup kDiffusion = {
    {mech_boundary_diffusion, mech_volume_diffusion}, 2, Selection::largest, Combination::sum};
constexpr MechanismGroup kPowerLaw = {
    {mech_power_law_ht, mech_power_law_lt}, 2, Selection::largest, Combination::sum};
// Obstacle glide competes with slot 2, the winner of the power-law group, not with a single
// mechanism, so the glide result depends on that group's outcome.
constexpr MechanismGroup kObstacleGlide = {
    {slot_power_law, mech_obstacle_glide}, 2, Selection::largest, Combination::winner};
constexpr MechanismGroup kLatticeGlide = {
    {slot_power_law, mech_lattice_glide}, 2, Selection::largest, Combination::winner};
// Drag groups choose their smallest member as the winner, while the diffusion, power-law and glide
// groups choose their largest.
constexpr MechanismGroup kFullDrag = {
    {mech_lattice_glide, mech_phonon_drag, mech_relativistic_drag},
    3,
    Selection::smallest,
    Combination::winner};
constexpr MechanismGroup kPhononDrag = {
    {mech_phonon_drag, mech_relativistic_drag}, 2, Selection::smallest, Combination::winner};

}  // namespace

std::string_view mechanism_short_name(int id) {
  return id >= 0 && id < kMechanismCount ? kNames[id].short_name : kErrorShortName;
}

std::string_view mechanism_plot_label(int id) {
  return id >= 0 && id < kMechanismCount ? kNames[id].plot_label : kErrorPlotLabel;
}

MechanismGroups groups_for_class(int isomechanical_class) {
  // fcc is class 1; diamond_elements, sphalerites and wurtzites 17..19.
  return groups_for_class(isomechanical_class, 1, 17, 19);
}

MechanismGroups groups_for_class(int isomechanical_class, int fcc_class, int first_covalent_class,
                                 int last_covalent_class) {
  // The fcc test comes first, so an fcc number that also lies inside the covalent run still gets
  // the fcc groups.
  if (isomechanical_class == fcc_class) return {kDiffusion, kPowerLaw, kObstacleGlide, kPhononDrag};
  if (isomechanical_class >= first_covalent_class && isomechanical_class <= last_covalent_class)
    return {kDiffusion, kPowerLaw, kLatticeGlide, kPhononDrag};
  return {kDiffusion, kPowerLaw, kObstacleGlide, kFullDrag};
}

}  // namespace physics
