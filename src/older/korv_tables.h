// What makes korv's data and physics its own: its table set (parameters
// 0..18, variables 1..9 with the grain size in metres, 21 classes), its
// physics model and the labels of its fields.
#pragma once

#include "map/field_labels.h"
#include "material/table_set.h"
#include "physics/prepare.h"

namespace older {

// korv's class numbers that the program itself refers to.
enum KorvClass {
  korv_imc_error = 0, korv_fcc = 1, korv_diamond_elements = 16, korv_wurtzites = 18,
  korv_ice = 19, korv_unknown = 20,
};
constexpr int kKorvClassCount = 21;

const material::TableSet& korv_tables();

// No cutoff, a linear modulus, no breakdown, constant drag, the
// recrystallisation label; KorGsz in metres.
extern const physics::PhysicsModel kKorvPhysics;

extern const map::PlotLabels kKorvLabels;

}  // namespace older
