// Mechanism identifiers, their names, and the groups in which the rates of
// the individual mechanisms are combined.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace physics {

// A mechanism identifier, 0..13. Identifiers 1..4 are group slots: each
// stands for the winner of its group, never for a mechanism of its own.
using MechanismId = std::uint8_t;

enum Mechanism : MechanismId {
  mech_elastic = 0,            // no mechanism reaches the floor rate
  slot_diffusion = 1,          // winner of the diffusional-flow group
  slot_power_law = 2,          // winner of the power-law-creep group
  slot_glide = 3,              // winner of the glide group
  slot_drag = 4,               // winner of the drag group
  mech_recrystallisation = 5,  // no rate equation: always at the floor
  mech_boundary_diffusion = 6,
  mech_volume_diffusion = 7,
  mech_power_law_ht = 8,
  mech_power_law_lt = 9,  // core-diffusion controlled
  mech_obstacle_glide = 10,
  mech_lattice_glide = 11,  // Peierls
  mech_phonon_drag = 12,    // phonon and electron drag
  mech_relativistic_drag = 13,
};

constexpr int kMechanismCount = 14;

// Eight characters, blank-padded ("b_diff  "); "+error+ " for the slots and
// for anything above 13.
std::string_view mechanism_short_name(int id);

// The label written into a field of the map ("DIFF-B"); "ERROR" for the
// slots and anything above 13.
std::string_view mechanism_plot_label(int id);

enum class Selection : std::uint8_t { largest, smallest };
enum class Combination : std::uint8_t { sum, winner };

// One group: its members in ascending order, which member wins and what
// rate the group contributes.
struct MechanismGroup {
  std::array<MechanismId, 3> members;
  int member_count;
  Selection selection;
  Combination combination;
};

// The four groups of one isomechanical class, in the order of their slots.
struct MechanismGroups {
  MechanismGroup diffusion;  // slot 1
  MechanismGroup power_law;  // slot 2
  MechanismGroup glide;      // slot 3
  MechanismGroup drag;       // slot 4
};

// The groups for an isomechanical class: fcc (1) drops lattice glide from
// the drag group; the diamond, sphalerite and wurtzite classes (17..19) also
// move it into the glide group in place of obstacle glide.
MechanismGroups groups_for_class(int isomechanical_class);

// The same for a program whose fcc class and run of covalent classes have
// other numbers.
MechanismGroups groups_for_class(int isomechanical_class, int fcc_class, int first_covalent_class,
                                 int last_covalent_class);

}  // namespace physics
