// Expected ranges of the parameters and map-control variables, and the
// working limits of the variables.
//
// An expected range does three jobs: its default replaces a missing or zero
// value when a material is read or edited, and its ends are the limits of
// the data check. Ranges are computed from the current data set, so they
// follow its class, melting point and the other values they depend on.
#pragma once

#include "material/data_set.h"
#include "material/table_set.h"

namespace material {

struct ExpectedRange {
  double low;
  double default_value;
  double high;
};

// Range of parameter 0..23 (any other index gives {0, 0, 0}): the base row,
// replaced by the override of the material's class where it has one.
// Reads the class and parameters 1, 3, 5, 8, 9, 11 and 18. Asking for index
// 10 (BdyD0) while Omega is zero, negative or not a number first sets Omega
// to its own default for the class, since the default of BdyD0 is the cube
// root of Omega times VolD0.
ExpectedRange parameter_range(MaterialDataSet& data, int index);

// Range of variable 1..14 (any other index gives {0, 0, 0}). Reads T-melt.
ExpectedRange variable_range(const MaterialDataSet& data, int index);

// Forces KorStN, KorGsz, KorSy-, KorT-, KorCnN and KorTnN into the limits the
// map can work with, in place. These limits are narrower than, and separate
// from, the expected ranges.
void limit_variables(MaterialDataSet& data);

// The same in a program's own tables; the functions above use korvel's.
ExpectedRange parameter_range(const TableSet& tables, MaterialDataSet& data, int index);
ExpectedRange variable_range(const TableSet& tables, const MaterialDataSet& data, int index);
void limit_variables(const TableSet& tables, MaterialDataSet& data);

}  // namespace material
